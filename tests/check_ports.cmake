# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The port is the compiler's: the build's compiler is taken for the port the
# build was configured for, and a compiler that builds for none of them
# (here the same compiler, told to predefine no system's macros) gets one
# message that names them all. The README's table of architectures has a
# row for each port, in the table's order, with its processor.
#   cmake -DCXX=<compiler> -DPORT=<the build's port> -DREADME=<README.md>
#         -P check_ports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ports.cmake)

hello_port_of_compiler(found ${CXX})
if(NOT found STREQUAL PORT)
  message(FATAL_ERROR "${CXX} is taken for ${found}; the build is for ${PORT}")
endif()

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/none.cmake "
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ports.cmake)
hello_port_of_compiler(found ${CXX} -undef)
message(\"taken for '\${found}'\")
")
run_within(${tool_limit} cmake COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/none.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
hello_ports(ports)
list(JOIN ports ", " names)
string(REGEX REPLACE "[ \n]+" " " said "${output}")
string(FIND "${said}" "hello runs on ${names}; ${CXX} -undef builds for none of them" at)
if(status EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "a compiler for no port was not refused naming ${names}:\n${output}")
endif()

set(expected "")
foreach(debian IN LISTS ports)
  hello_port_field(processor ${debian} PROCESSOR)
  list(APPEND expected "${debian} ${processor}")
endforeach()
file(STRINGS ${README} rows REGEX "^\\| [a-z0-9]+ \\| [a-z0-9_]+ \\| `cmake --workflow")
list(TRANSFORM rows REPLACE "^\\| ([a-z0-9]+) \\| ([a-z0-9_]+) \\|.*$" "\\1 \\2")
if(NOT rows STREQUAL expected)
  message(FATAL_ERROR "README.md's architectures are '${rows}'; cmake/ports.cmake's are '${expected}'")
endif()
