# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# A test process killed at its time limit, where no destructor runs, takes
# the programs it started with it. The process tests run WAITING, a case
# that waits on hello, with a program that spins in hello's place
# (HELLO_TEST_PROGRAM); once that runs, the test process is killed, as
# CTest kills one at its time limit, and no stand-in may be left:
#   cmake -DTESTS=<process tests> -DSTAND_IN=<spinner> -DWAITING=<case>
#         -DSCRATCH=<directory> -DTIMEOUT=<timeout> [-DEMULATOR=<emulator>]
#         -P check_leftovers.cmake
# (How a scope that started one ends it, on an assertion or an exception,
# the process tests check themselves.)
cmake_minimum_required(VERSION 3.25)

if(NOT TIMEOUT)
  message("skipped: timeout is not installed: apt-get install coreutils")
  return()
endif()

# The stand-ins running now, by process id, and their parents: those the
# kernel names for the stand-in's file, natively and under qemu-user alike,
# and not ended.
# (Their executable, which would say more, is not always shown, even to
# root.) Read by the shell, which passes over a process that ends while it
# looks.
function(stand_ins)
  execute_process(COMMAND sh -c [[
    for comm in /proc/[0-9]*/comm; do
      read -r name <"$comm" 2>/dev/null && [ "$name" = "$0" ] || continue
      read -r stat <"${comm%/comm}/stat" 2>/dev/null || continue
      # pid (name) state ppid ...; one that has ended but that nobody has
      # reaped yet (where the namespace's first process reaps no orphan, as
      # in a builder's sandbox) is not running.
      set -- ${stat##*) }
      case $1 in Z | X) continue ;; esac
      pid=${comm#/proc/}
      echo "${pid%/comm} $2"
    done]] ${stand_in_name}
    OUTPUT_VARIABLE lines)
  string(REGEX MATCHALL "[0-9]+ [0-9]+" lines "${lines}")
  set(all "")
  set(parents "")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 pid)
    list(GET fields 1 parent)
    list(APPEND all ${pid})
    list(APPEND parents ${parent})
  endforeach()
  set(all "${all}" PARENT_SCOPE)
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

# The tests start in the background, so that this script can watch them;
# timeout ends them, should the watch go wrong, with what they started.
set(ENV{HELLO_TEST_PROGRAM} ${STAND_IN})
set(log_file ${SCRATCH}/tests.log)
execute_process(COMMAND sh -c "\"$@\" >'${log_file}' 2>&1 & echo $!" sh
  ${TIMEOUT} --signal=KILL 120 ${EMULATOR} ${TESTS} --gtest_filter=${WAITING}
  OUTPUT_VARIABLE runner OUTPUT_STRIP_TRAILING_WHITESPACE)

set(tests "")
foreach(try RANGE 600)
  stand_ins()
  if(all)
    list(GET parents 0 tests)
    break()
  endif()
  if(NOT EXISTS /proc/${runner})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
file(READ ${log_file} log)
if(NOT tests)
  message(FATAL_ERROR "${WAITING} was not seen starting the stand-in:\n${log}")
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
