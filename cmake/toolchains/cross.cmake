# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# A convenience, not a requirement: a cross build for the port HELLO_PORT
# names (cmake/ports.cmake), with Debian's cross compiler for its triplet
# (mingw-w64's for a Windows port) and the target's libraries under
# /usr/<triplet>:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/cross.cmake -DHELLO_PORT=<debian> ...
# For a port whose row names a TOOLCHAIN suite, they are that suite's, from
# a root the build makes (suite_root.cmake), and HELLO_TARGET_ROOT is that
# root, where the emulator and the target's libraries are. The build takes
# the port from the compiler, as it does in any build; the programs it
# builds run here under qemu-user (the top CMakeLists.txt).
include(${CMAKE_CURRENT_LIST_DIR}/../ports.cmake)
if(NOT HELLO_PORT)
  hello_ports(ports all)
  list(JOIN ports ", " names)
  message(FATAL_ERROR "cmake/toolchains/cross.cmake: set HELLO_PORT to one of ${names}")
endif()
# try_compile's projects read this file again, with HELLO_PORT passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HELLO_PORT)
hello_port_field(hello_triplet ${HELLO_PORT} TRIPLET)
hello_port_field(hello_toolchain_suite ${HELLO_PORT} TOOLCHAIN)
set(hello_tools "")
set(HELLO_TARGET_ROOT "")
if(hello_toolchain_suite)
  include(${CMAKE_CURRENT_LIST_DIR}/suite_root.cmake)
  hello_suite_root(hello_suite_root ${hello_toolchain_suite})
  set(hello_tools ${hello_suite_root}/bin/)
  set(HELLO_TARGET_ROOT ${hello_suite_root}/root)
endif()
hello_port_field(hello_system ${HELLO_PORT} SYSTEM)
hello_system_field(CMAKE_SYSTEM_NAME ${hello_system} CMAKE)
string(REGEX REPLACE "-.*$" "" CMAKE_SYSTEM_PROCESSOR ${hello_triplet})
set(CMAKE_C_COMPILER ${hello_tools}${hello_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${hello_tools}${hello_triplet}-g++)
# Kept beside any root the builder names, as a prefix holding the target's
# GoogleTest, say.
list(APPEND CMAKE_FIND_ROOT_PATH ${HELLO_TARGET_ROOT}/usr/${hello_triplet})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
