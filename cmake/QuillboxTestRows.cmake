# Read by ctest as it starts (a TEST_INCLUDE_FILES entry of qb_test_suite's
# ROWS): makes one ctest entry of each data row of the named functions of a
# test class, so that ctest runs the rows of a long test side by side, and
# one entry, named as the class, for all its other functions. The rows are
# the ones the built test lists (-datatags), so a row added in the code is
# an entry at once. A test that cannot list them is one entry, as before.
#
# Set by the including file: qb_rows_test (the class's entry), qb_rows_exe,
# qb_rows_class, qb_rows_functions, qb_rows_command (the command before the
# arguments: a wrapper and the executable), qb_rows_labels, qb_rows_timeout,
# qb_rows_environment, qb_rows_cost.

set(qb_rows_output "")
set(qb_rows_result 1)
if(EXISTS "${qb_rows_exe}")
  # QApplication needs a platform, not a display: the rows are only listed.
  execute_process(COMMAND env QT_QPA_PLATFORM=offscreen "${qb_rows_exe}" "${qb_rows_class}" -datatags
                  OUTPUT_VARIABLE qb_rows_output RESULT_VARIABLE qb_rows_result ERROR_QUIET TIMEOUT 120)
endif()

# "Class function" for a function without data, "Class function tag" for each
# of its rows.
set(qb_rows_all_functions "")
set(qb_rows_selectors "")
if(qb_rows_result EQUAL 0)
  string(REPLACE ";" "\\;" qb_rows_output "${qb_rows_output}")
  string(REPLACE "\n" ";" qb_rows_lines "${qb_rows_output}")
  foreach(qb_rows_line IN LISTS qb_rows_lines)
    if(NOT qb_rows_line MATCHES "^${qb_rows_class} ([A-Za-z0-9_]+)( (.*))?$")
      continue()
    endif()
    set(qb_rows_function "${CMAKE_MATCH_1}")
    set(qb_rows_tag "${CMAKE_MATCH_3}")
    list(APPEND qb_rows_all_functions "${qb_rows_function}")
    # (ctest reads this file without the policies that allow IN_LIST.)
    list(FIND qb_rows_functions "${qb_rows_function}" qb_rows_at)
    if(qb_rows_at GREATER -1 AND NOT qb_rows_tag STREQUAL "")
      list(APPEND qb_rows_selectors "${qb_rows_function}:${qb_rows_tag}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qb_rows_all_functions)
endif()

function(qb_rows_add name)
  add_test("${name}" ${qb_rows_command} "${qb_rows_class}" ${ARGN})
  set_tests_properties("${name}" PROPERTIES LABELS "${qb_rows_labels}" TIMEOUT ${qb_rows_timeout}
                       ENVIRONMENT "${qb_rows_environment}" COST ${qb_rows_cost})
endfunction()

if(NOT qb_rows_selectors)
  qb_rows_add("${qb_rows_test}")
  return()
endif()

set(qb_rows_rest "")
foreach(qb_rows_function IN LISTS qb_rows_all_functions)
  list(FIND qb_rows_functions "${qb_rows_function}" qb_rows_at)
  if(qb_rows_at EQUAL -1)
    list(APPEND qb_rows_rest "${qb_rows_function}")
  endif()
endforeach()
list(LENGTH qb_rows_selectors qb_rows_count)
math(EXPR qb_rows_cost "(${qb_rows_cost} + ${qb_rows_count}) / (${qb_rows_count} + 1) + 1")
if(qb_rows_rest)
  qb_rows_add("${qb_rows_test}" ${qb_rows_rest})
endif()
# "<class entry>.<tag>" ("<class entry>.<function>.<tag>" where two functions
# share a tag), with what is not a letter or digit as "_".
set(qb_rows_names "")
foreach(qb_rows_selector IN LISTS qb_rows_selectors)
  string(REGEX REPLACE "[^A-Za-z0-9_:-]" "_" qb_rows_name "${qb_rows_selector}")
  string(REGEX REPLACE "^[^:]*:" "" qb_rows_short "${qb_rows_name}")
  list(FIND qb_rows_names "${qb_rows_short}" qb_rows_at)
  if(qb_rows_at GREATER -1)
    string(REPLACE ":" "." qb_rows_short "${qb_rows_name}")
  endif()
  list(APPEND qb_rows_names "${qb_rows_short}")
  qb_rows_add("${qb_rows_test}.${qb_rows_short}" "${qb_rows_selector}")
endforeach()
