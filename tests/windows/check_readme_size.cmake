# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The README gives hello.exe's size, x86-64's first and x86's in brackets;
# the one of this build's port must be the size of the hello.exe it
# makes, or the README speaks of another build. A compiler other than the
# one the figures were made with (the README's g++ of mingw-w64, as
# bookworm has it) may lay the file out otherwise: then it says so and is
# skipped.
#   cmake -DREADME=<README.md> -DHELLO=<hello.exe> -DPROCESSOR=<x86_64|i386>
#         -DCOMPILER_VERSION=<the compiler's version> -P check_readme_size.cmake
cmake_minimum_required(VERSION 3.25)
set(figures_compiler 12)
file(READ "${README}" text)
string(REGEX REPLACE "[ \n]+" " " text "${text}")
if(NOT text MATCHES "and nothing else, ([0-9]+) bytes \\(x86: ([0-9]+)\\)")
  message(FATAL_ERROR "${README} gives no size of hello.exe as 'and nothing else, N bytes (x86: M)'")
endif()
if(PROCESSOR STREQUAL "i386")
  set(documented ${CMAKE_MATCH_2})
else()
  set(documented ${CMAKE_MATCH_1})
endif()
file(SIZE "${HELLO}" size)
string(REGEX MATCH "^[0-9]+" compiler "${COMPILER_VERSION}")
if(NOT size EQUAL documented AND NOT compiler STREQUAL figures_compiler)
  message("skipped: the README's figures are g++ ${figures_compiler}'s, and this build's compiler is g++ ${COMPILER_VERSION}")
  return()
endif()
if(NOT size EQUAL documented)
  message(FATAL_ERROR "${README} gives hello.exe as ${documented} bytes on ${PROCESSOR}; this build's is ${size}")
endif()
