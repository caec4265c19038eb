# The Windows resources every file of the program carries, so Explorer shows it as this
# program: the icon the Linux desktop shows (src/ui/icons/quillmark.ico, drawn by
# quillmark-icon.py), a version resource whose description tells the window and its console
# twin apart, and, for the two executables, the application manifest.

set(windows ${CMAKE_CURRENT_LIST_DIR})
set(QUILLMARK_ICON ${PROJECT_SOURCE_DIR}/src/ui/icons/quillmark.ico)
set(QUILLMARK_RC_LICENCE "GNU GPL 3.0 或更高版本")
set(manifest ${CMAKE_CURRENT_BINARY_DIR}/quillmark.manifest)
configure_file(${windows}/quillmark.manifest.in ${manifest} @ONLY)

# target's file gets description; filetype is VFT_APP for an executable, VFT_DLL for a module.
function(quillmark_windows_resources target description filetype)
    set(QUILLMARK_RC_DESCRIPTION "${description}")
    set(QUILLMARK_RC_FILETYPE ${filetype})
    set(QUILLMARK_RC_FILENAME "$<TARGET_FILE_NAME:${target}>") # filled in by file(GENERATE)
    if(filetype STREQUAL "VFT_APP")
        set(QUILLMARK_RC_MANIFEST "1 24 \"${manifest}\"")
    else()
        set(QUILLMARK_RC_MANIFEST "")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${windows}/quillmark.rc.in ${rc}.in @ONLY)
    file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} DIRECTORY ${PROJECT_SOURCE_DIR}/src APPEND PROPERTY OBJECT_DEPENDS
                 ${QUILLMARK_ICON} ${manifest})
endfunction()

quillmark_windows_resources(quillmark "${QUILLMARK_TITLE} 批量改名" VFT_APP)
quillmark_windows_resources(quillmark_console "${QUILLMARK_TITLE} 命令行" VFT_APP)
quillmark_windows_resources(quillmark_window "${QUILLMARK_TITLE} 批量改名窗口" VFT_DLL)
