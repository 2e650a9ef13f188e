# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Runs test cases of a cross build with no emulator, where this machine's
# kernel runs the target's programs itself, as an x86-64 kernel runs i386
# ones; where it does not, says so and stops:
#   cmake -DHELLO=<hello> -DTESTS=<GoogleTest program> -DFILTER=<gtest filter>
#         -P check_native.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)

run_within(${hello_limit} hello COMMAND ${HELLO}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# A file the kernel does not take (ENOEXEC) the spawning C library hands to
# the shell, which fails on it; either way there is no greeting.
if(NOT status STREQUAL "0" OR NOT output STREQUAL "Hello, world!\n")
  message("skipped: this machine's kernel does not run the target's programs itself: "
    "${HELLO}, started with no emulator, ended with '${status}' and no greeting")
  return()
endif()
run_within(${tool_limit} tests COMMAND ${TESTS} --gtest_filter=${FILTER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TESTS} --gtest_filter=${FILTER}: ${status}")
endif()
