# The Debian package, made by dist/debian/make-package.sh (./build.sh package): the install of
# dist/CMakeLists.txt under /usr, with Debian's changelog. Library dependencies come from
# dpkg-shlibdeps; what the program needs beyond its linked libraries is named here.

# The package's own revision of this VERSION: a new package of the same program counts it up.
set(QUILLMARK_DEBIAN_REVISION 1)

# Who answers for the package: Debian's DEBFULLNAME and DEBEMAIL where they are set, else the
# clone's git identity.
if(DEFINED ENV{DEBEMAIL})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    execute_process(COMMAND git config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND git config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(maintainer "${name} <${email}>")
endif()
set(QUILLMARK_MAINTAINER "${maintainer}" CACHE STRING
    "The Debian package's Maintainer, \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLMARK_DEBIAN_REVISION})
set(CPACK_PACKAGE_CONTACT "${QUILLMARK_MAINTAINER}")
# Debian's description: lines within 80 columns (dpkg indents them by one).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer of every file of a folder that matches a pattern")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark renames every file of one folder that matches a file pattern: it
replaces a text in the names, numbers the files after a prefix, or pads the
names to the longest one. It never changes extensions or touches subfolders,
refuses colliding names and logs every outcome in the folder, from which it can
take the last run back. It also writes a numbered list file. Its window is in
Chinese; the same program renames headless from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(QUILLMARK_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLMARK_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The CJK font its Chinese texts need (Debian's Chinese desktop installs the first) and Qt's own
# translations. The X11 platform plugin is in libqt6gui6; a Wayland session opens the window
# through its own plugin where qt6-wayland is there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

# Debian's changelog of the package, compressed as Debian keeps it, beside the copyright file;
# its entry is dated the release's day.
execute_process(COMMAND date -u -R -d "${QUILLMARK_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE QUILLMARK_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND gzip -9 -n -k -f ${changelog}
    DEPENDS ${changelog}
    COMMENT "Compressing the Debian changelog")
add_custom_target(quillmark_debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmark)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillmark)
