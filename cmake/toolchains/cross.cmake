# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# A convenience, not a requirement: a cross build for the port HELLO_PORT
# names (cmake/ports.cmake), with Debian's cross compiler for its triplet
# and the target's libraries under /usr/<triplet>:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/cross.cmake -DHELLO_PORT=<debian> ...
# The build takes the port from the compiler, as it does in any build; the
# programs it builds run here under qemu-user (the top CMakeLists.txt).
include(${CMAKE_CURRENT_LIST_DIR}/../ports.cmake)
if(NOT HELLO_PORT)
  hello_ports(ports)
  list(JOIN ports ", " names)
  message(FATAL_ERROR "cmake/toolchains/cross.cmake: set HELLO_PORT to one of ${names}")
endif()
# try_compile's projects read this file again, with HELLO_PORT passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HELLO_PORT)
hello_port_field(hello_triplet ${HELLO_PORT} TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*$" "" CMAKE_SYSTEM_PROCESSOR ${hello_triplet})
set(CMAKE_C_COMPILER ${hello_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${hello_triplet}-g++)
# Kept beside any root the builder names, as a prefix holding the target's
# GoogleTest, say.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${hello_triplet})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
