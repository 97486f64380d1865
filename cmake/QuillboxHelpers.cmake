# Shared build helpers.

set(QB_WITH_XVFB "${CMAKE_SOURCE_DIR}/tests/support/with-xvfb")
set(QB_WITH_TMPFS "${CMAKE_SOURCE_DIR}/tests/support/with-tmpfs")
# Every test's bound, a guard against a hang: the heavy ones (pictures
# encoded, long histories indexed) need 40 s of processor time, five times
# that on a machine as busy again as it has processors.
set(QB_TEST_TIMEOUT 600)
# Qt Test's own watchdog (300 s a function by default) stops just before it.
set(QB_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;LC_ALL=C.UTF-8;TZ=Europe/Berlin;QTEST_FUNCTION_TIMEOUT=570000")
include(QuillboxTestCosts)

# Under Ninja, a target's moc step runs again only when a file it read last
# time changes, so a source new to the target (globbed in by the next
# configure) would find no moc output ("x.moc: No such file"). When the list
# of sources changes, the step's stamp goes, and the step runs.
function(qb_automoc_follows_sources target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_sources.txt")
  string(REPLACE ";" "\n" sources "${ARGN}")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL sources)
    file(WRITE "${list_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# qb_library(<target> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One library per source folder; sources are every .cpp/.h below the folder
# except those in subfolders that have their own CMakeLists.txt.
function(qb_library target)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(has_cpp ${srcs})
  list(FILTER has_cpp INCLUDE REGEX "\\.cpp$")
  if(NOT has_cpp)
    # A folder whose code has not arrived yet: nothing to compile.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  qb_automoc_follows_sources(${target} ${srcs})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# qb_test_suite(<name> LIBS <libs...> [EXE <target>] [SOURCES <files>...])
# One Qt Test executable for the .cpp files of the calling folder (or for
# SOURCES; the executable is tst_<name> with dots as underscores, or EXE). Each test
# class registers itself with QB_TEST(Class), QB_DESKTOP_TEST(Class),
# QB_TMPFS_TEST(Class) or QB_TMPFS_DESKTOP_TEST(Class) on a line of its own;
# every class becomes one ctest entry "<name>.<Class>". Desktop classes run on
# a private Xvfb display with a window manager; tmpfs classes get a small
# tmpfs of their own at $QB_TMPFS in a private mount namespace.
#
# ROWS <Class>:<function>...: each data row of these functions is an entry
# of its own, "<name>.<Class>.<tag>" (<function>/N: its rows in N entries,
# "<name>.<Class>.<function>.<n>"; a function without rows: an entry
# "<name>.<Class>.<function>"), and the class's other functions one entry
# "<name>.<Class>", so that ctest runs the parts of a long test side by
# side (the rows are listed as ctest starts: QuillboxTestRows.cmake).
function(qb_test_suite name)
  cmake_parse_arguments(ARG "" "EXE" "LIBS;ROWS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "." "_" exe "tst_${name}")
  if(ARG_EXE)
    set(exe ${ARG_EXE})
  endif()
  add_executable(${exe} ${srcs})
  qb_automoc_follows_sources(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE qb_testsupport ${ARG_LIBS})
  target_compile_definitions(${exe} PRIVATE QB_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_dependencies(${exe} qb_fixture)
  foreach(src ${srcs})
    file(STRINGS "${src}" lines REGEX "^QB_(TMPFS_|ATSPI_)?(DESKTOP_)?TEST\\(")
    foreach(line ${lines})
      string(REGEX MATCH "^QB_(TMPFS_|ATSPI_)?(DESKTOP_)?TEST\\(([A-Za-z0-9_]+)\\)" _m "${line}")
      set(cls "${CMAKE_MATCH_3}")
      set(kind "${CMAKE_MATCH_1}")
      set(desktop "${CMAKE_MATCH_2}")
      set(test "${name}.${cls}")
      set(wrapper "")
      # Qt Test's own watchdog stops just before ctest's bound.
      set(desktop_env "QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;LC_ALL=C.UTF-8;TZ=Europe/Berlin;QTEST_FUNCTION_TIMEOUT=570000")
      if(kind STREQUAL "TMPFS_")
        set(wrapper "${QB_WITH_TMPFS}")
      elseif(kind STREQUAL "ATSPI_")
        # Joins the accessibility bus that with-xvfb starts.
        list(APPEND desktop_env "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")
      endif()
      set(row_functions "")
      foreach(row ${ARG_ROWS})
        if(row MATCHES "^${cls}:(.+)$")
          list(APPEND row_functions "${CMAKE_MATCH_1}")
        endif()
      endforeach()
      if(row_functions AND desktop)
        qb_test_rows(${test} ${exe} ${cls} "${row_functions}" "${wrapper};${QB_WITH_XVFB}" "${desktop_env}")
        set_property(GLOBAL APPEND PROPERTY QB_DESKTOP_TEST_TARGETS ${exe})
        continue()
      elseif(row_functions)
        message(FATAL_ERROR "qb_test_suite(${name}): ROWS of ${cls}, which is not a desktop test")
      endif()
      if(desktop)
        add_test(NAME ${test} COMMAND ${wrapper} "${QB_WITH_XVFB}" $<TARGET_FILE:${exe}> ${cls})
        set_property(GLOBAL APPEND PROPERTY QB_DESKTOP_TEST_TARGETS ${exe})
        set_tests_properties(${test} PROPERTIES LABELS desktop TIMEOUT ${QB_TEST_TIMEOUT} ENVIRONMENT "${desktop_env}")
      elseif(wrapper)
        add_test(NAME ${test} COMMAND ${wrapper} $<TARGET_FILE:${exe}> ${cls})
        set_tests_properties(${test} PROPERTIES TIMEOUT ${QB_TEST_TIMEOUT} ENVIRONMENT "${QB_TEST_ENV}")
      else()
        add_test(NAME ${test} COMMAND ${exe} ${cls})
        set_tests_properties(${test} PROPERTIES TIMEOUT ${QB_TEST_TIMEOUT} ENVIRONMENT "${QB_TEST_ENV}")
      endif()
      if(desktop)
        qb_test_cost(${test} 5)
      else()
        qb_test_cost(${test} 1)
      endif()
      if(wrapper)
        # A machine without private mount namespaces skips them.
        set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
      endif()
    endforeach()
  endforeach()
endfunction()

# The entries of a desktop test class split by rows (qb_test_suite's ROWS):
# a file ctest reads as it starts, which lists the rows.
function(qb_test_rows test exe cls functions command environment)
  get_property(cost GLOBAL PROPERTY QB_TEST_COST_${test})
  if(NOT cost)
    set(cost 5)
  endif()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${test}_rows.cmake")
  file(GENERATE OUTPUT "${file}" CONTENT
"set(qb_rows_test [=[${test}]=])
set(qb_rows_exe [=[$<TARGET_FILE:${exe}>]=])
set(qb_rows_class [=[${cls}]=])
set(qb_rows_functions [=[${functions}]=])
set(qb_rows_command [=[${command};$<TARGET_FILE:${exe}>]=])
set(qb_rows_labels desktop)
set(qb_rows_timeout ${QB_TEST_TIMEOUT})
set(qb_rows_environment [=[${environment}]=])
set(qb_rows_cost ${cost})
include([=[${CMAKE_SOURCE_DIR}/cmake/QuillboxTestRows.cmake]=])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# qb_benchmark(<name> SOURCES ... LIBS ...)
function(qb_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE qb_benchsupport ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY QB_BENCHMARKS bench_${name})
endfunction()

# qb_qml_module(<target> URI <uri> QML_DIR <dir> [DEPENDENCIES <uri>...])
# Makes the library <target> the backing library of the QML module <uri>
# (for example Quillbox.Design) with every .qml file of <dir>. The module
# lives in the resources under :/qt/qml/<uri as path>. An engine finds it
# after engine.addImportPath("qrc:/qt/qml") and a call of the generated
# qml_register_types_<uri with _>() (done by the library's own initialise
# function, or by qb_qml_test). DEPENDENCIES names the modules its QML and
# its C++ types use (QtQuick and Quillbox.Design are always there), so that
# qmllint and the QML compiler know them. Every module gets a qmllint entry
# in ctest (qmllint.<uri>), which fails on any warning (NO_LINT: not yet).
function(qb_qml_module target)
  cmake_parse_arguments(ARG "NO_LINT" "URI" "QML_DIR;DEPENDENCIES" ${ARGN})
  set(qml_files "")
  foreach(dir ${ARG_QML_DIR})
    file(GLOB dir_files RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qml")
    list(APPEND qml_files ${dir_files})
  endforeach()
  foreach(f ${qml_files})
    get_filename_component(base "${f}" NAME)
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${base}")
  endforeach()
  set(deps QtQuick)
  if(NOT ARG_URI STREQUAL "Quillbox.Design")
    list(APPEND deps Quillbox.Design)
  endif()
  list(APPEND deps ${ARG_DEPENDENCIES})
  list(REMOVE_DUPLICATES deps)
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  # The sanitizer build leaves the QML to Qt's engine: the C++ compiled from it
  # is Qt's own code (nothing for the sanitizers) and some 40 % of the steps.
  set(cachegen "")
  if(CMAKE_BUILD_TYPE STREQUAL "Asan")
    set(cachegen NO_CACHEGEN)
  endif()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    NO_PLUGIN
    ${cachegen}
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
    # The other Quillbox modules: without them the QML compiler knows none of
    # their types and leaves every binding using one to the script engine.
    IMPORT_PATH "${CMAKE_BINARY_DIR}/qml"
    DEPENDENCIES ${deps}
    QML_FILES ${qml_files})
  set_target_properties(${target} PROPERTIES QB_QML_URI "${ARG_URI}")
  if(qml_files AND NOT ARG_NO_LINT)
    qb_qmllint_test(${target} ${ARG_URI} "${qml_files}")
  endif()
endfunction()

# The qmllint entry of one QML module: qmllint over the module's files with
# the import paths and resource maps Qt's own <target>_qmllint target uses.
# Any warning makes qmllint, and so the entry, fail.
function(qb_qmllint_test target uri qml_files)
  set(files "")
  foreach(f ${qml_files})
    list(APPEND files "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
  endforeach()
  string(REPLACE "." "_" uri_id "${uri}")
  set(rcc "${CMAKE_CURRENT_BINARY_DIR}/.rcc")
  add_test(NAME qmllint.${uri}
    COMMAND Qt6::qmllint --bare
      -I "${CMAKE_BINARY_DIR}/qml" -I "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}"
      --resource "${rcc}/qmake_${uri_id}.qrc" --resource "${rcc}/${target}_raw_qml_0.qrc"
      ${files}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(qmllint.${uri} PROPERTIES LABELS qmllint TIMEOUT 120)
endfunction()

# qb_ui_area(<area> URI <uri> [SHELL_REGISTERED] [LIBS <libs>...] [PRIVATE_LIBS <libs>...] [QML_DEPENDENCIES <uri>...]
#            [ROOMS <folder>...])
# A view area of the program: the library qb_ui_<area> from the C++ view
# models of the calling folder (src/ui/<area>/*.cpp, *.h) and the QML module
# <uri> from its qml/ folder; a large area is split into ROOMS, folders of
# their own C++ and qml/ (src/ui/<area>/<room>/), one library and one module
# still, whose headers the area's code includes by their bare names. The
# module which imports QtQuick, Quillbox.Design and the
# modules of QML_DEPENDENCIES. LIBS are the libraries its C++ links to and
# passes on, PRIVATE_LIBS those it keeps to itself (the area links qb_design
# and Qt Quick by itself). To add an area:
#   1. src/ui/<area>/CMakeLists.txt:  qb_ui_area(<area> URI Quillbox.<Area> LIBS qb_store ...)
#   2. add_subdirectory(<area>) in src/ui/CMakeLists.txt, before qb_ui_collect();
#   3. its tests: tests/ui/<area>/CMakeLists.txt with qb_ui_area_tests(<area>),
#      and add_subdirectory(<area>) in tests/ui/CMakeLists.txt.
# SHELL_REGISTERED: a layer under the view areas (the clip layer, the view
# kit) whose module the views' engine registers itself (ViewEngine::engine()),
# left out of qb_ui_collect().
# See src/ui/README.md for the view models and views themselves.
function(qb_ui_area area)
  cmake_parse_arguments(ARG "SHELL_REGISTERED" "URI" "LIBS;PRIVATE_LIBS;QML_DEPENDENCIES;ROOMS" ${ARGN})
  if(NOT ARG_URI)
    message(FATAL_ERROR "qb_ui_area(${area}): URI is missing")
  endif()
  set(target qb_ui_${area})
  set(dirs "${CMAKE_CURRENT_SOURCE_DIR}")
  set(qml_dirs qml)
  foreach(room ${ARG_ROOMS})
    list(APPEND dirs "${CMAKE_CURRENT_SOURCE_DIR}/${room}")
    list(APPEND qml_dirs "${room}/qml")
  endforeach()
  set(srcs "")
  foreach(dir ${dirs})
    file(GLOB room_srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND srcs ${room_srcs})
  endforeach()
  set(has_cpp ${srcs})
  list(FILTER has_cpp INCLUDE REGEX "\\.cpp$")
  if(NOT has_cpp)
    # An area with QML only so far: the module still needs a library.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(GENERATE OUTPUT "${stub}" CONTENT "// ${target}: no C++ yet.\n")
    list(APPEND srcs "${stub}")
  endif()
  add_library(${target} STATIC ${srcs})
  qb_automoc_follows_sources(${target} ${srcs})
  target_include_directories(${target} PUBLIC ${dirs} "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC qb_design Qt6::Quick Qt6::Qml ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  qb_qml_module(${target} URI ${ARG_URI} QML_DIR ${qml_dirs} DEPENDENCIES ${ARG_QML_DEPENDENCIES})
  if(NOT ARG_SHELL_REGISTERED)
    set_property(GLOBAL APPEND PROPERTY QB_UI_AREAS ${area})
  endif()
endfunction()

# qb_ui_collect(<target>)
# After every area: the library <target> that links them all and defines
#   void QbUiAreas::registerQmlModules()
# (header QbUiAreas.h), which registers the QML module of every area. The
# program and the view runner call it once before their first engine.
function(qb_ui_collect target)
  get_property(areas GLOBAL PROPERTY QB_UI_AREAS)
  set(decls "")
  set(calls "")
  set(libs "")
  foreach(area ${areas})
    get_target_property(uri qb_ui_${area} QB_QML_URI)
    string(REPLACE "." "_" id "${uri}")
    string(APPEND decls "void qml_register_types_${id}();\n")
    string(APPEND calls "    qml_register_types_${id}();\n")
    list(APPEND libs qb_ui_${area})
  endforeach()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(GENERATE OUTPUT "${dir}/QbUiAreas.h" CONTENT
"#pragma once\n// Generated by qb_ui_collect(): the view areas of the program.\nnamespace QbUiAreas {\n// Registers the QML module of every area (once; later calls do nothing).\nvoid registerQmlModules();\n}\n")
  file(GENERATE OUTPUT "${dir}/QbUiAreas.cpp" CONTENT
"#include \"QbUiAreas.h\"\n${decls}void QbUiAreas::registerQmlModules()\n{\n    static const bool done = [] {\n${calls}        return true;\n    }();\n    (void)done;\n}\n")
  add_library(${target} STATIC "${dir}/QbUiAreas.cpp" "${dir}/QbUiAreas.h")
  target_include_directories(${target} PUBLIC "${dir}")
  target_link_libraries(${target} PUBLIC ${libs})
endfunction()

# qb_qml_test(<name> QML_DIR <dir> MODULES <uri>... [LIBS <libs>...] [SETUP <source.cpp>])
# One Qt Quick Test executable that runs every tst_*.qml of <dir> offscreen
# with the software renderer, as the single ctest entry <name>. The modules
# listed are registered and importable; an optional SETUP source defines
#   void qbQmlTestSetup(QQmlEngine *engine)
# which runs before the tests (install fakes, set defaults, ...). Like the
# Qt Test suites, the process gets a fresh home folder.
function(qb_qml_test name)
  cmake_parse_arguments(ARG "" "QML_DIR;SETUP" "MODULES;LIBS" ${ARGN})
  string(REPLACE "." "_" exe "tst_qml_${name}")
  set(modules_header "${CMAKE_CURRENT_BINARY_DIR}/${exe}_modules.h")
  set(lines "")
  foreach(uri ${ARG_MODULES})
    string(REPLACE "." "_" id "${uri}")
    string(APPEND lines "QB_QML_MODULE(${id})\n")
  endforeach()
  file(GENERATE OUTPUT "${modules_header}" CONTENT "${lines}")
  add_executable(${exe} "${CMAKE_SOURCE_DIR}/tests/support/QmlTestMain.cpp" ${ARG_SETUP})
  target_link_libraries(${exe} PRIVATE Qt6::QuickTest Qt6::Quick ${ARG_LIBS})
  target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
  target_compile_definitions(${exe} PRIVATE
    QB_QML_MODULES_HEADER="${modules_header}"
    QB_QML_TEST_NAME="${name}"
    QB_QML_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${ARG_QML_DIR}"
    $<$<NOT:$<BOOL:${ARG_SETUP}>>:QB_QML_TEST_NO_SETUP>)
  add_test(NAME ${name} COMMAND ${exe})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${QB_TEST_TIMEOUT} ENVIRONMENT "${QB_TEST_ENV}")
  qb_test_cost(${name} 1)
endfunction()

# qb_ui_area_tests(<area> [LIBS <libs>...] [SETUP <source.cpp>] [QML_MODULES <uri>...])
# The unit tests of a view area, from the calling folder (tests/ui/<area>):
# the Qt Test suite ui.<area> of its .cpp files but the desktop ones
# (*_desktop.cpp, and the headers only they include, *Desktop*.h; see
# qb_ui_desktop_tests) -- view models, list models through
# QAbstractItemModelTester -- and, when a qml/ folder with tst_*.qml exists,
# the Qt Quick Test ui.<area>.qml over the area's QML module (and QML_MODULES,
# the other modules its views import). Both link the area, the platform fakes,
# the demo history (qb_demo), the resources and LIBS: what they test, not the
# windows that host it.
function(qb_ui_area_tests area)
  cmake_parse_arguments(ARG "" "SETUP" "LIBS;QML_MODULES" ${ARGN})
  set(libs qb_ui_${area} qb_platform_fakes $<TARGET_NAME_IF_EXISTS:qb_demo> qb_resources ${ARG_LIBS})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(desktop ${srcs})
  list(FILTER srcs EXCLUDE REGEX "_desktop\\.cpp$|Desktop[^/]*\\.h$")
  list(FILTER desktop INCLUDE REGEX "_desktop\\.cpp$")
  qb_test_suite(ui.${area} LIBS ${libs} SOURCES ${srcs})
  if(desktop)
    # Checked at the end of the folder (a deferred call evaluates its arguments then).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _qb_ui_desktop_tests_made [[${area}]])")
  endif()
  file(GLOB qml_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/qml/tst_*.qml")
  if(qml_tests)
    get_target_property(uri qb_ui_${area} QB_QML_URI)
    set(setup "")
    if(ARG_SETUP)
      set(setup SETUP ${ARG_SETUP})
    endif()
    qb_qml_test(ui.${area}.qml QML_DIR qml MODULES Quillbox.Design ${ARG_QML_MODULES} ${uri} LIBS ${libs} ${setup})
  endif()
endfunction()

# qb_ui_desktop_tests(<area> [LIBS <libs>...] [ROWS <Class>:<function>...])
# The desktop tests of a view area (tests/ui/<area>/*_desktop.cpp, with the
# folder's headers): an executable of their own, tst_ui_<area>_desktop, whose
# entries are still ui.<area>.<Class> (ROWS as in qb_test_suite). They drive
# the program or the windows that host the area, so LIBS may name any area and
# the shell (qb_app); the unit tests beside them do not link those.
function(qb_ui_desktop_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS;ROWS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_desktop.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  qb_test_suite(ui.${area} EXE tst_ui_${area}_desktop SOURCES ${srcs} ROWS ${ARG_ROWS}
    LIBS qb_ui_${area} qb_platform_fakes $<TARGET_NAME_IF_EXISTS:qb_demo> qb_resources ${ARG_LIBS})
endfunction()

function(_qb_ui_desktop_tests_made area)
  if(NOT TARGET tst_ui_${area}_desktop)
    message(FATAL_ERROR "tests/ui/${area} has desktop tests (*_desktop.cpp) but no qb_ui_desktop_tests(${area})")
  endif()
endfunction()
