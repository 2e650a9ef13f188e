# SPDX-License-Identifier: MIT
# Included by the package checks: the hello a package ships must be the
# build's own, byte for byte, and print the line when run (under EMULATOR
# where the build is for another architecture).
function(check_shipped_hello path what)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${HELLO}" "${path}"
    RESULT_VARIABLE compared)
  execute_process(COMMAND ${EMULATOR} "${path}" RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT compared EQUAL 0 OR NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
    message(FATAL_ERROR "${what}: not the build's (${compared}), status ${status}, output '${out}'")
  endif()
endfunction()
