# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Every process a test starts ends with the test, however the test leaves
# it. The process tests run two cases with a program that spins in hello's
# place (HELLO_TEST_PROGRAM): FAILING, which fails on it through an
# assertion, then WAITING, which waits on it. Once WAITING's stand-in runs,
# FAILING's must be gone, though the test process goes on; then the test
# process is killed, as a time limit kills it, where no destructor runs,
# and no stand-in may be left at all:
#   cmake -DTESTS=<process tests> -DSTAND_IN=<spinner> -DFAILING=<case>
#         -DFAILING_ARGUMENT=<an argument FAILING gives the program, WAITING none>
#         -DWAITING=<case> -DSCRATCH=<directory> -DTIMEOUT=<timeout>
#         [-DEMULATOR=<emulator>] -P check_leftovers.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run_within.cmake)

if(NOT TIMEOUT)
  message("skipped: timeout is not installed: apt-get install coreutils")
  return()
endif()

# The stand-ins running now, by process id, and their parents: those the
# kernel names for the stand-in's file, natively and under qemu-user alike.
# (Their executable, which would say more, is not always shown, even to
# root.) FAILING's are those given FAILING_ARGUMENT.
function(stand_ins)
  set(all "")
  set(failing "")
  set(parents "")
  file(GLOB entries LIST_DIRECTORIES true /proc/[0-9]*)
  foreach(entry IN LISTS entries)
    get_filename_component(pid ${entry} NAME)
    set(words "")
    set(name "")
    if(EXISTS ${entry}/comm)
      file(STRINGS ${entry}/comm name)
      file(STRINGS ${entry}/cmdline words)
    endif()
    if(name STREQUAL stand_in_name)
      list(APPEND all ${pid})
      if(FAILING_ARGUMENT IN_LIST words)
        list(APPEND failing ${pid})
      endif()
      # /proc/PID/stat: pid (comm) state ppid ...
      file(READ ${entry}/stat stat)
      string(REGEX REPLACE "^.*\\) [A-Za-z] ([0-9]+) .*$" "\\1" parent "${stat}")
      list(APPEND parents ${parent})
    endif()
  endforeach()
  set(all "${all}" PARENT_SCOPE)
  set(failing "${failing}" PARENT_SCOPE)
  set(parents "${parents}" PARENT_SCOPE)
endfunction()

function(fail_killing left why)
  execute_process(COMMAND sh -c "kill -KILL ${left}" ERROR_QUIET)
  message(FATAL_ERROR "${why} (now killed):\n${log}")
endfunction()

# A copy under a name of its own, which the kernel keeps whole (15 bytes),
# so that a check running beside this one, in another build, is told apart.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef stand_in_name)
set(stand_in_name spin-${stand_in_name})
file(COPY_FILE ${STAND_IN} ${SCRATCH}/${stand_in_name})
set(STAND_IN ${SCRATCH}/${stand_in_name})
stand_ins()
if(all)
  message(FATAL_ERROR "the stand-in for hello runs before the check: ${all}")
endif()

# The tests start in the background, so that this script can watch them;
# timeout ends them, should the watch go wrong, with what they started.
set(ENV{HELLO_TEST_PROGRAM} ${STAND_IN})
set(log_file ${SCRATCH}/tests.log)
execute_process(COMMAND sh -c "\"$@\" >'${log_file}' 2>&1 & echo $!" sh
  ${TIMEOUT} --signal=KILL 120 ${EMULATOR} ${TESTS} --gtest_filter=${FAILING}:${WAITING}
  OUTPUT_VARIABLE runner OUTPUT_STRIP_TRAILING_WHITESPACE)

set(waiting "")
set(log "")
foreach(try RANGE 1200)
  stand_ins()
  list(REMOVE_ITEM all ${failing})
  if(all)
    list(GET all 0 waiting)
    list(FIND all ${waiting} at)
    list(GET parents ${at} tests)
    break()
  endif()
  if(NOT EXISTS /proc/${runner})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
file(READ ${log_file} log)
if(NOT waiting)
  message(FATAL_ERROR "${WAITING} was not seen starting the stand-in:\n${log}")
endif()
if(NOT log MATCHES "\\[  FAILED  \\] ${FAILING}")
  fail_killing("${runner} ${tests}" "${FAILING} did not fail with a hello that spins")
endif()
if(failing)
  fail_killing("${runner} ${tests} ${failing}"
    "after ${FAILING} failed, its stand-in for hello was left running as ${failing}")
endif()

# The time limit's kill, which only the test process gets.
execute_process(COMMAND sh -c "kill -KILL ${tests}")
foreach(try RANGE 50)
  stand_ins()
  if(NOT all)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(all)
  fail_killing("${runner} ${all}"
    "after the test process was killed, its stand-in for hello was left running as ${all}")
endif()
