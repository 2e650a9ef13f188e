# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# What a build knows of itself, in one file of its build directory,
# build-facts.cmake, which every script of that build includes (the
# packages', the image's, the release's) and every test and lane reads:
#   cmake -DFACTS=<build>/build-facts.cmake -P <script>
# Each fact is recorded, under one name, by the file that finds it out:
#   hello_fact(<name> <value>)
# A value may hold generator expressions (the executable's path, say): the
# file is written when the build system is generated. A lane reads one:
#   cmake -DFACTS=<build>/build-facts.cmake -DFACT=<name> -P cmake/build_facts.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${FACTS})
  if(NOT DEFINED ${FACT})
    message(FATAL_ERROR "${FACTS} records no ${FACT}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${${FACT}}")
  return()
endif()
set(HELLO_BUILD_FACTS ${PROJECT_BINARY_DIR}/build-facts.cmake)

function(hello_fact name)
  string(JOIN ";" value ${ARGN})
  # A bracket argument, so that no value is read again for quotes,
  # semicolons or ${}.
  set_property(GLOBAL APPEND_STRING PROPERTY hello_facts "set(${name} [==[${value}]==])\n")
endfunction()

# Written once the whole build is configured, whoever recorded last.
function(hello_write_facts)
  get_property(facts GLOBAL PROPERTY hello_facts)
  file(GENERATE OUTPUT ${HELLO_BUILD_FACTS} CONTENT
    "# What this build knows of itself (cmake/build_facts.cmake).\n${facts}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hello_write_facts)
