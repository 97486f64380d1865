# Read by ctest as it starts (a TEST_INCLUDE_FILES entry of qb_test_suite's
# ROWS): makes ctest entries of the named functions of a test class, so that
# ctest runs the parts of a long test side by side, and one entry, named as
# the class, for all its other functions. A named function with data rows
# makes one entry of each row ("function"), or of each of N shares of its
# rows ("function/N"); one without rows is an entry of its own. The rows are
# the ones the built test lists (-datatags), so a row added in the code is
# in an entry at once. A test that cannot list them is one entry, as before.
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

# The named functions, and into how many entries the rows of each go (0:
# one each).
set(qb_rows_named "")
set(qb_rows_shares "")
foreach(qb_rows_entry IN LISTS qb_rows_functions)
  if(qb_rows_entry MATCHES "^([A-Za-z0-9_]+)/([0-9]+)$")
    list(APPEND qb_rows_named "${CMAKE_MATCH_1}")
    list(APPEND qb_rows_shares "${CMAKE_MATCH_2}")
  else()
    list(APPEND qb_rows_named "${qb_rows_entry}")
    list(APPEND qb_rows_shares 0)
  endif()
endforeach()

# "Class function" for a function without data, "Class function tag" for each
# of its rows.
set(qb_rows_all_functions "")
set(qb_rows_selectors "")
set(qb_rows_shared_functions "")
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
    list(FIND qb_rows_named "${qb_rows_function}" qb_rows_at)
    if(qb_rows_at EQUAL -1)
      continue()
    endif()
    list(GET qb_rows_shares ${qb_rows_at} qb_rows_share)
    if(qb_rows_tag STREQUAL "")
      list(APPEND qb_rows_selectors "${qb_rows_function}")
    elseif(qb_rows_share GREATER 0)
      list(APPEND qb_rows_rows_${qb_rows_function} "${qb_rows_function}:${qb_rows_tag}")
      list(APPEND qb_rows_shared_functions "${qb_rows_function}")
    else()
      list(APPEND qb_rows_selectors "${qb_rows_function}:${qb_rows_tag}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qb_rows_all_functions)
  list(REMOVE_DUPLICATES qb_rows_shared_functions)
endif()

function(qb_rows_add name)
  add_test("${name}" ${qb_rows_command} "${qb_rows_class}" ${ARGN})
  set_tests_properties("${name}" PROPERTIES LABELS "${qb_rows_labels}" TIMEOUT ${qb_rows_timeout}
                       ENVIRONMENT "${qb_rows_environment}" COST ${qb_rows_cost})
endfunction()

# How many entries share each function's rows (no more than it has rows).
set(qb_rows_share_entries 0)
foreach(qb_rows_function IN LISTS qb_rows_shared_functions)
  list(FIND qb_rows_named "${qb_rows_function}" qb_rows_at)
  list(GET qb_rows_shares ${qb_rows_at} qb_rows_share)
  list(LENGTH qb_rows_rows_${qb_rows_function} qb_rows_count)
  if(qb_rows_share GREATER qb_rows_count)
    set(qb_rows_share ${qb_rows_count})
  endif()
  set(qb_rows_share_of_${qb_rows_function} ${qb_rows_share})
  math(EXPR qb_rows_share_entries "${qb_rows_share_entries} + ${qb_rows_share}")
endforeach()

if(NOT qb_rows_selectors AND qb_rows_share_entries EQUAL 0)
  qb_rows_add("${qb_rows_test}")
  return()
endif()

set(qb_rows_rest "")
foreach(qb_rows_function IN LISTS qb_rows_all_functions)
  list(FIND qb_rows_named "${qb_rows_function}" qb_rows_at)
  if(qb_rows_at EQUAL -1)
    list(APPEND qb_rows_rest "${qb_rows_function}")
  endif()
endforeach()
list(LENGTH qb_rows_selectors qb_rows_count)
math(EXPR qb_rows_count "${qb_rows_count} + ${qb_rows_share_entries}")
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
foreach(qb_rows_function IN LISTS qb_rows_shared_functions)
  set(qb_rows_share ${qb_rows_share_of_${qb_rows_function}})
  list(LENGTH qb_rows_rows_${qb_rows_function} qb_rows_count)
  # "<class entry>.<function>.<n>": rows n-1, n-1 + share, ... of the list,
  # so that each share holds some of each kind of row.
  foreach(qb_rows_n RANGE 1 ${qb_rows_share})
    set(qb_rows_part "")
    math(EXPR qb_rows_i "${qb_rows_n} - 1")
    while(qb_rows_i LESS qb_rows_count)
      list(GET qb_rows_rows_${qb_rows_function} ${qb_rows_i} qb_rows_selector)
      list(APPEND qb_rows_part "${qb_rows_selector}")
      math(EXPR qb_rows_i "${qb_rows_i} + ${qb_rows_share}")
    endwhile()
    qb_rows_add("${qb_rows_test}.${qb_rows_function}.${qb_rows_n}" ${qb_rows_part})
  endforeach()
endforeach()
