# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the package checks: the hello a package ships must be the
# build's own, byte for byte, and print the line when run (under its emulator
# where the build is for another architecture), as the build's facts say.
include(${CMAKE_CURRENT_LIST_DIR}/run_within.cmake)
function(check_shipped_hello path what)
  run_within(${tool_limit} "cmake -E compare_files" COMMAND "${CMAKE_COMMAND}" -E compare_files
    "${executable}" "${path}" RESULT_VARIABLE compared)
  run_within(${hello_limit} "${what}" COMMAND ${emulator} "${path}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT compared EQUAL 0 OR NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
    message(FATAL_ERROR "${what}: not the build's (${compared}), status ${status}, output '${out}'")
  endif()
endfunction()
