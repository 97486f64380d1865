# cmake -DBUILD=<build tree> -DPREFIX=<empty folder> -DAPP_ID=<id> -P check-install.cmake
# Installs the build into PREFIX as `cmake --install` does for a user, then
# checks that the desktop finds what it needs there: the program and its
# modules, a valid desktop entry that starts the installed program, its icon
# in the hicolor theme and valid AppStream metainfo that names the entry.
include("${CMAKE_CURRENT_LIST_DIR}/InstallChecks.cmake")
require(BUILD PREFIX APP_ID)

file(REMOVE_RECURSE "${PREFIX}")
run(log "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}")

set(entry "${PREFIX}/share/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(f "${PREFIX}/bin/quillbox" "${entry}" "${metainfo}"
          "${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
          "${PREFIX}/share/icons/hicolor/symbolic/apps/${APP_ID}-symbolic.svg")
  if(NOT EXISTS "${f}")
    fail("${f} was not installed")
  endif()
endforeach()
file(GLOB modules "${PREFIX}/lib*/quillbox/qb_*_engine.so" "${PREFIX}/lib/*/quillbox/qb_*_engine.so")
list(LENGTH modules count)
if(NOT count EQUAL 2)
  fail("the text and script engine modules were not installed beside the program: ${modules}")
endif()

run(log desktop-file-validate "${entry}")
run(log appstreamcli validate --no-net "${metainfo}")

# The entry starts the installed program (quoted: the prefix has a space),
# with the icon of the same id, and names the program's window class.
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/quillbox\"")
  fail("the entry starts ${exec}")
endif()
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${APP_ID}")
  fail("the entry's icon is ${icon}")
endif()
file(STRINGS "${entry}" wmclass REGEX "^StartupWMClass=")
if(NOT wmclass STREQUAL "StartupWMClass=Quillbox")
  fail("the entry's window class is ${wmclass}")
endif()
file(READ "${metainfo}" meta)
string(FIND "${meta}" "<id>${APP_ID}</id>" at)
if(at EQUAL -1)
  fail("the metainfo's id is not ${APP_ID}")
endif()
string(FIND "${meta}" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" at)
if(at EQUAL -1)
  fail("the metainfo does not name the entry ${APP_ID}.desktop")
endif()
message(STATUS "✅ Installed in ${PREFIX}")
