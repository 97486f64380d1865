# Installing Quillbox as a desktop application, and its Debian package.
#
# cmake --install <build> [--prefix <dir>] (make install) puts, below the
# prefix: the program in bin, the modules it loads when first needed in
# lib/quillbox, the desktop entry in share/applications, the icons in the
# hicolor theme and the AppStream metainfo in share/metainfo. cpack -G DEB
# (make package) packs the same for /usr with the package's dependencies.

# QB_APP_ID and QB_MODULE_DIR are set in the top-level CMakeLists.txt.

install(TARGETS quillbox RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS qb_text_engine qb_script_engine LIBRARY DESTINATION "${QB_MODULE_DIR}")

# The desktop entry starts the installed program by its full path.
set(qb_desktop_dir "${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop")
set(qb_install_stage "${CMAKE_BINARY_DIR}/install-stage")
configure_file("${qb_desktop_dir}/app.metainfo.xml.in" "${qb_install_stage}/${QB_APP_ID}.metainfo.xml" @ONLY)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/cmake/DesktopEntry.cmake.in" "${qb_install_stage}/DesktopEntry.cmake" @ONLY)
install(SCRIPT "${qb_install_stage}/DesktopEntry.cmake")
install(FILES "${qb_install_stage}/${QB_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${qb_install_stage}/${QB_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/resources/images/AppLogoMark.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${QB_APP_ID}.svg")
install(FILES "${qb_desktop_dir}/app-symbolic.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps" RENAME "${QB_APP_ID}-symbolic.svg")

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillbox")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Quillbox developers <quillbox@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION "Quillbox lives in the system tray and keeps everything you copy, with the
application and web page it came from; it masks secrets, runs your rules and
lets you find any clip again and paste it into the application in front.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE "gzip")
# What the program loads at run time, which the libraries it links do not
# name: Qt's platform, image and QML plugins, the recognition data, the
# video decoders and the event sounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qt-labs-platform, qml6-module-qtcore, qml6-module-qtmultimedia, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, tesseract-ocr-eng, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tesseract-ocr-spa, tesseract-ocr-fra, tesseract-ocr-deu, tesseract-ocr-chi-sim, tesseract-ocr-jpn, gstreamer1.0-libav, at-spi2-core")
include(CPack)
