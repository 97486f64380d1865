# What the install checks share (included by check-install.cmake and
# check-package.cmake).

# Stops with a message unless each named variable is set.
function(require)
  foreach(v ${ARGN})
    if(NOT DEFINED ${v})
      message(FATAL_ERROR "${v} is not set")
    endif()
  endforeach()
endfunction()

function(fail message)
  message(FATAL_ERROR "❌ ${message}")
endfunction()

# Runs a command, stopping on its failure; its standard output in `out_var`.
function(run out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
