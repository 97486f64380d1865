# Shared build helpers.

set(QB_WITH_XVFB "${CMAKE_SOURCE_DIR}/tests/support/with-xvfb")
set(QB_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;LC_ALL=C.UTF-8;TZ=Europe/Berlin")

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
    target_include_directories(${target} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  qb_automoc_follows_sources(${target} ${srcs})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# qb_test_suite(<name> LIBS <libs...>)
# One Qt Test executable for the .cpp files of the calling folder. Each test
# class registers itself with QB_TEST(Class) or QB_DESKTOP_TEST(Class) on a line
# of its own; every class becomes one ctest entry "<name>.<Class>". Desktop
# classes run on a private Xvfb display with a window manager.
function(qb_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT srcs)
    return()
  endif()
  set(exe tst_${name})
  add_executable(${exe} ${srcs})
  qb_automoc_follows_sources(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE qb_testsupport ${ARG_LIBS})
  target_compile_definitions(${exe} PRIVATE QB_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_dependencies(${exe} qb_fixture)
  foreach(src ${srcs})
    file(STRINGS "${src}" lines REGEX "^QB_(DESKTOP_)?TEST\\(")
    foreach(line ${lines})
      string(REGEX MATCH "^QB_(DESKTOP_)?TEST\\(([A-Za-z0-9_]+)\\)" _m "${line}")
      set(cls "${CMAKE_MATCH_2}")
      set(test "${name}.${cls}")
      if(CMAKE_MATCH_1)
        add_test(NAME ${test} COMMAND "${QB_WITH_XVFB}" $<TARGET_FILE:${exe}> ${cls})
        set_tests_properties(${test} PROPERTIES LABELS desktop TIMEOUT 600
          ENVIRONMENT "QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;LC_ALL=C.UTF-8;TZ=Europe/Berlin")
      else()
        add_test(NAME ${test} COMMAND ${exe} ${cls})
        set_tests_properties(${test} PROPERTIES TIMEOUT 300 ENVIRONMENT "${QB_TEST_ENV}")
      endif()
    endforeach()
  endforeach()
endfunction()

# qb_benchmark(<name> SOURCES ... LIBS ...)
function(qb_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE qb_benchsupport ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY QB_BENCHMARKS bench_${name})
endfunction()

# qb_qml_module(<target> URI <uri> QML_DIR <dir>)
# Makes the library <target> the backing library of the QML module <uri>
# (for example Quillbox.Design) with every .qml file of <dir>. The module
# lives in the resources under :/qt/qml/<uri as path>. An engine finds it
# after engine.addImportPath("qrc:/qt/qml") and a call of the generated
# qml_register_types_<uri with _>() (done by the library's own initialise
# function, or by qb_qml_test).
function(qb_qml_module target)
  cmake_parse_arguments(ARG "" "URI;QML_DIR" "" ${ARGN})
  file(GLOB qml_files RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_QML_DIR}/*.qml")
  foreach(f ${qml_files})
    get_filename_component(base "${f}" NAME)
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${base}")
  endforeach()
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    NO_PLUGIN
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
    QML_FILES ${qml_files})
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
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${QB_TEST_ENV}")
endfunction()
