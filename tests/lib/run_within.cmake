# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the script tests, so that every program they start has a time
# limit and one that hangs fails the test, by name, instead of stalling the
# suite:
#   run_within(<seconds> <name> <execute_process arguments>...)
# runs execute_process with those arguments and TIMEOUT <seconds>, and sets
# the caller's variables as execute_process does. A command still running
# when its time is up is killed with whatever it started, and the script
# stops: "<name> did not finish within <seconds> s: <command line>".
# hello takes milliseconds, a fraction of a second under qemu-user; the tools
# (dpkg-deb, rpmbuild, rpm, tar, gzip, git, groff, man) a second or so.
set(hello_limit 20)
set(tool_limit 60)

# The arguments are passed on each exactly as given, through ARGV<n>, since
# ${ARGN} would split any that holds a semicolon and drop any that is empty.
# The function's own variables are prefixed so that none is one the caller
# names for a result.
function(run_within seconds name)
  set(run_within_keywords COMMAND WORKING_DIRECTORY TIMEOUT RESULT_VARIABLE RESULTS_VARIABLE
    OUTPUT_VARIABLE ERROR_VARIABLE INPUT_FILE OUTPUT_FILE ERROR_FILE OUTPUT_QUIET ERROR_QUIET
    COMMAND_ECHO OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE ENCODING
    ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE COMMAND_ERROR_IS_FATAL)
  set(run_within_call "execute_process(")
  set(run_within_line "")
  set(run_within_in_command FALSE)
  set(run_within_variables "")
  set(run_within_results_name "")
  set(run_within_previous "")
  math(EXPR run_within_last "${ARGC} - 1")
  foreach(run_within_i RANGE 2 ${run_within_last})
    set(run_within_word "${ARGV${run_within_i}}")
    string(APPEND run_within_call " [==[${run_within_word}]==]")
    if(run_within_previous MATCHES "^(RESULT|RESULTS|OUTPUT|ERROR)_VARIABLE$")
      list(APPEND run_within_variables "${run_within_word}")
      if(run_within_previous STREQUAL "RESULTS_VARIABLE")
        set(run_within_results_name "${run_within_word}")
      endif()
    endif()
    set(run_within_previous "${run_within_word}")
    if(run_within_word STREQUAL "COMMAND")
      set(run_within_in_command TRUE)
      if(NOT run_within_line STREQUAL "")
        string(APPEND run_within_line " |")
      endif()
    elseif(run_within_word IN_LIST run_within_keywords)
      set(run_within_in_command FALSE)
    elseif(run_within_in_command)
      string(APPEND run_within_line " ${run_within_word}")
    endif()
  endforeach()
  # execute_process keeps one RESULTS_VARIABLE, so the caller's serves where
  # it names one.
  if(run_within_results_name STREQUAL "")
    set(run_within_results_name run_within_results)
    string(APPEND run_within_call " RESULTS_VARIABLE run_within_results")
  endif()
  cmake_language(EVAL CODE "${run_within_call} TIMEOUT ${seconds})")

  if("${${run_within_results_name}}" MATCHES "timeout")
    message(FATAL_ERROR "${name} did not finish within ${seconds} s:${run_within_line}")
  endif()
  foreach(run_within_variable IN LISTS run_within_variables)
    set(${run_within_variable} "${${run_within_variable}}" PARENT_SCOPE)
  endforeach()
endfunction()
