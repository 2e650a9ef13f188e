# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The manual page must format without a single groff warning, and man-db's
# lexgrog must find its NAME line, or apropos and whatis will not.
#   cmake -DPAGE=<built hello.1> -DGROFF=<groff> -DLEXGROG=<lexgrog or empty> -P check_man.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
run_within(${tool_limit} groff COMMAND "${GROFF}" -man -ww -z "${PAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z: status ${status}\n${out}${err}")
endif()

if(NOT LEXGROG)
  message("skipped: lexgrog is not installed: apt-get install man-db")
  return()
endif()
run_within(${tool_limit} lexgrog COMMAND "${LEXGROG}" "${PAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES ": \"hello - [^\"]+\"")
  message(FATAL_ERROR "lexgrog did not read the NAME section: status ${status}\n${out}${err}")
endif()
