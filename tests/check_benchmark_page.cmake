# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# doc/benchmark.md's table is one run's, pasted in; the hello row's file
# size must still be the size of the executable this build makes, or the
# table is of another program. The page names the compiler it was made
# with; a build with another one is skipped, saying so.
#   cmake -DPAGE=<doc/benchmark.md> -DHELLO=<built hello>
#         -DCOMPILER_VERSION=<g++'s version> -P check_benchmark_page.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${PAGE}" page)
if(NOT page MATCHES "with the\n?[ ]*`release` preset and g\\+\\+ ([0-9]+)")
  message(FATAL_ERROR "${PAGE} does not say which g++ made its table")
endif()
set(page_compiler ${CMAKE_MATCH_1})
string(REGEX MATCH "^[0-9]+" compiler "${COMPILER_VERSION}")
if(NOT compiler STREQUAL page_compiler)
  message("skipped: the table is g++ ${page_compiler}'s, and this build's compiler is g++ ${COMPILER_VERSION}")
  return()
endif()
if(NOT page MATCHES "\n\\| hello \\|[^\n]*\\| ([0-9]+) B \\| [0-9]+ \\| [0-9]+ \\|\n")
  message(FATAL_ERROR "${PAGE} has no hello row with a file size")
endif()
set(documented ${CMAKE_MATCH_1})
file(SIZE "${HELLO}" size)
if(NOT size EQUAL documented)
  message(FATAL_ERROR "${PAGE} gives hello as ${documented} B; this build's is ${size} B: "
    "run `cmake --build --preset release --target bench-plot` and copy its table there")
endif()
