# `cpack -G DEB` in the build folder: a package of what `cmake --install` installs, with its
# library dependencies computed by dpkg-shlibdeps, plus the plug-ins the program loads at run
# time that no linked library names (Wayland, SVG icons, the picture formats of Qt).
set(CPACK_PACKAGE_NAME "glimmerdeck")
set(CPACK_PACKAGE_VENDOR "Kestrova")
set(CPACK_PACKAGE_CONTACT "Kestrova <glimmerdeck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Browse, view and edit pictures, texts and picture maps")
set(CPACK_PACKAGE_DESCRIPTION
    "One fast, borderless window to browse, view, edit and launch from folders of pictures, notes and pages, with picture maps that turn a picture into a launcher.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GLIMMER_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The web module lies in the package's own folder: shlibdeps must not look for it elsewhere.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/src/views/web")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, libqt6svg6, qt6-image-formats-plugins, adwaita-icon-theme | hicolor-icon-theme")
# The licence is stated in /usr/share/doc/glimmerdeck/copyright (assets/linux/copyright).
include(CPack)
