# The Debian package, "cpack -G DEB" in the build folder (./build.sh package): the install of
# dist/CMakeLists.txt under /usr. Library dependencies come from dpkg-shlibdeps; what the
# program needs beyond its linked libraries is named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmark maintainers <maintainers@quillmark.example.org>" CACHE STRING
    "The Debian package's Maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "batch renamer: every file of a folder that matches a pattern, in one go")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmark renames every file of one folder that matches a file pattern: it replaces a text
in the names, numbers the files after a prefix, or pads the names to the longest one. It
never changes extensions or touches subfolders, refuses colliding names and logs every
outcome in the folder. It also writes a numbered list file. Its window is in Chinese; the
same program renames headless from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLMARK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 and Wayland platform plugins the window opens with, the CJK font its Chinese texts
# need, and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, qt6-translations-l10n")
include(CPack)
