# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The port is the compiler's: the build's compiler is taken for the port the
# build was configured for, and a compiler that builds for none of them
# (here the same compiler, told to predefine no system's macros) gets one
# message that names them all. The README's table of architectures has a
# row for each port, in the table's order, as its row in cmake/ports.cmake
# says, and its table of Windows ports a row for each of those, with its
# processor, triplet and compiler's package.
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
hello_ports(all_ports all)
list(JOIN all_ports ", " names)
string(REGEX REPLACE "[ \n]+" " " said "${output}")
string(FIND "${said}" "hello runs on ${names}; ${CXX} -undef builds for none of them" at)
if(status EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "a compiler for no port was not refused naming ${names}:\n${output}")
endif()

# check_table(<what> <regex> <expected>): README.md's table of <what>, its
# rows the lines that match, is the rows the table in cmake/ports.cmake
# makes.
function(check_table what regex expected)
  file(STRINGS ${README} rows REGEX "${regex}")
  if(NOT rows STREQUAL expected)
    list(JOIN rows "\n  " rows)
    list(JOIN expected "\n  " expected)
    message(FATAL_ERROR "README.md's table of ${what} is\n  ${rows}\nand cmake/ports.cmake's rows make it\n  ${expected}")
  endif()
endfunction()

# Each row: the Debian name, the processor, the container platforms (none
# where the row has no OCI), qemu's CPU (default where the row names none),
# and the suite whose toolchain builds it (this machine's, bookworm, where
# the row names none).
hello_ports(ports)
set(expected "")
foreach(debian IN LISTS ports)
  hello_port_field(processor ${debian} PROCESSOR)
  hello_port_field(platforms ${debian} OCI)
  hello_port_field(cpu ${debian} QEMU_CPU)
  hello_port_field(toolchain ${debian} TOOLCHAIN)
  list(JOIN platforms ", " platforms)
  if(platforms STREQUAL "")
    set(platforms none)
  endif()
  if(cpu STREQUAL "")
    set(cpu default)
  endif()
  if(toolchain STREQUAL "")
    set(toolchain bookworm)
  endif()
  list(APPEND expected "| ${debian} | ${processor} | ${platforms} | ${cpu} | ${toolchain} |")
endforeach()
check_table("architectures" "^\\| [a-z0-9]+ \\| [a-z0-9_]+ \\| " "${expected}")

# Each Windows row: its name, processor, triplet and compiler's package.
hello_ports(windows_ports windows)
set(expected "")
foreach(port IN LISTS windows_ports)
  hello_port_field(processor ${port} PROCESSOR)
  hello_port_field(triplet ${port} TRIPLET)
  hello_port_field(package ${port} COMPILER_PACKAGE)
  list(APPEND expected "| ${port} | ${processor} | ${triplet} | ${package} |")
endforeach()
check_table("Windows ports" "^\\| windows-[a-z0-9]+ \\| " "${expected}")
