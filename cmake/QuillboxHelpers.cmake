# Shared build helpers.

set(QB_WITH_XVFB "${CMAKE_SOURCE_DIR}/tests/support/with-xvfb")
set(QB_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;LC_ALL=C.UTF-8;TZ=Europe/Berlin")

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
