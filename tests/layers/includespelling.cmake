# Every quoted include under src/ is spelled "layer/name.h" (or the generated programversion.h),
# so the layers' include folders decide what it finds: a path such as "../ui/apptitle.h", found
# beside the including file, would pass them by. Run as: cmake -DSOURCE_DIR=src -P this.
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(wrong "")
foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(NOT header MATCHES "^(platform|pane|engine|list|ui|app)/[A-Za-z0-9_]+\\.h$"
           AND NOT header STREQUAL "programversion.h")
            file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
            list(APPEND wrong "${where}: \"${header}\"")
        endif()
    endforeach()
endforeach()
if(wrong)
    list(JOIN wrong "\n  " shown)
    message(FATAL_ERROR "includes not spelled \"layer/name.h\":\n  ${shown}")
endif()
