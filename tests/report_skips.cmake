# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Lists each test the run just skipped, with the reason it gave, after
# CTest's own list of them, which gives names alone. CTest runs it once the
# tests have run (CTEST_CUSTOM_POST_TEST), when its log of the run, test by
# test, is complete:
#   cmake -DLOG=<build>/Testing/Temporary/LastTest.log.tmp -P report_skips.cmake
# A skip's reason is what a GoogleTest case says after "Skipped", or what a
# script says after "skipped: ". It never fails: the tests decide the run.
# Included by a build's tests/CMakeLists.txt (Linux's or Windows'), it
# makes that hook: CTestCustom.cmake at the top of the build directory.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(hello_report_skips ${CMAKE_CURRENT_LIST_FILE})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CTestCustom.cmake CONTENT [[
set(CTEST_CUSTOM_POST_TEST "\"@CMAKE_COMMAND@\" \"-DLOG=@PROJECT_BINARY_DIR@/Testing/Temporary/LastTest.log.tmp\" -P \"@hello_report_skips@\"")
]] @ONLY)
  return()
endif()
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${LOG}")
  return()
endif()
file(STRINGS "${LOG}" lines)
set(reasons "")
set(name "")
set(reason "")
set(in_skip OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    set(reason "")
    set(in_skip OFF)
  elseif(line STREQUAL "<end of output>")
    set(in_skip OFF)
  elseif(line MATCHES "^\\[  SKIPPED \\]")
    set(in_skip OFF)
  elseif(line MATCHES ": Skipped$")
    set(in_skip ON)
  elseif(in_skip AND reason STREQUAL "")
    set(reason "${line}")
  elseif(in_skip)
    string(APPEND reason " ${line}")
  elseif(line MATCHES "^skipped: (.*)$")
    set(reason "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Skip regular expression found in output")
    if(reason STREQUAL "")
      set(reason "(no reason given)")
    endif()
    string(APPEND reasons "  ${name}: ${reason}\n")
  endif()
endforeach()
if(reasons)
  # file(STRINGS) gave each ';' of the log escaped.
  string(REPLACE "\\;" ";" reasons "${reasons}")
  message(NOTICE "Skipped, and why:\n${reasons}")
endif()
