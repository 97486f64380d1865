# cmake -DBUILD=<build tree> -DOUT=<empty folder> -DAPP_ID=<id> -P check-package.cmake
# Makes the Debian package as `make package` does and checks what it
# carries: the program, its modules, desktop entry, icons and metainfo under
# /usr, an entry that starts /usr/bin/quillbox, and the dependencies the
# program needs at run time (the libraries it links, found by
# dpkg-shlibdeps, and what it loads: Qt's QML modules, the recognition data).
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")
require(BUILD OUT APP_ID)

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
run(log cpack -G DEB -B "${OUT}" --config "${BUILD}/CPackConfig.cmake")
file(GLOB debs "${OUT}/quillbox_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  fail("no package was made:\n${log}")
endif()

run(depends dpkg-deb -f "${debs}" Depends)
foreach(needed "libqt6core6" "libqt6quick6" "libsqlite3-0" "libtesseract5" "libjavascriptcoregtk-4.1-0"
               "qml6-module-qtquick-controls" "qt6-qpa-plugins" "tesseract-ocr-eng")
  string(FIND "${depends}" "${needed}" at)
  if(at EQUAL -1)
    fail("the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()

run(contents dpkg-deb -c "${debs}")
foreach(path "./usr/bin/quillbox" "./usr/share/applications/${APP_ID}.desktop"
             "./usr/share/metainfo/${APP_ID}.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
             "/quillbox/qb_text_engine.so" "/quillbox/qb_script_engine.so")
  string(FIND "${contents}" "${path}" at)
  if(at EQUAL -1)
    fail("the package lacks ${path}:\n${contents}")
  endif()
endforeach()

run(unpacked dpkg-deb -x "${debs}" "${OUT}/root")
file(STRINGS "${OUT}/root/usr/share/applications/${APP_ID}.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=/usr/bin/quillbox")
  fail("the packaged entry starts ${exec}")
endif()
run(valid desktop-file-validate "${OUT}/root/usr/share/applications/${APP_ID}.desktop")
message(STATUS "✅ ${debs}: Depends: ${depends}")
