# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
cmake_minimum_required(VERSION 3.25)
# What runtime/arch/<processor>/arch.cmake says of its architecture, each
# fact against a source other than itself: the byte order and ELF machine of
# an object the compiler writes, the largest page size, no smaller than
# its linker aligns a segment to by default and a multiple of it (binutils'
# default is smaller than some architectures' largest pages: 32-bit
# PowerPC's 256 KiB), and the Debian name dpkg-architecture gives the
# compiler's triple; and where the executable is linked at a fixed address,
# that it is the one the linker gives an executable by default.
# The facts, and the compiler, are the build's.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=dir -DDPKG_ARCHITECTURE=path
#         -P check_architecture.cmake
include(${FACTS})
set(failures "")
macro(fail message)
  string(APPEND failures "${message}\n")
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/trivial.cpp "int trivial() { return 0; }\n")
run_within(${tool_limit} "the compiler" COMMAND ${cxx} -c trivial.cpp -o trivial.o
  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE compiled)
# Linked with nothing of this project's: the linker's own script and
# defaults.
run_within(${tool_limit} "the compiler" COMMAND ${cxx} -shared -nostdlib trivial.o -o trivial.so
  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE linked)
run_within(${tool_limit} "the compiler" COMMAND ${cxx} -static -no-pie -nostdlib
  -Wl,-e,_Z7trivialv trivial.o -o trivial
  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE linked_fixed)
if(NOT compiled EQUAL 0 OR NOT linked EQUAL 0 OR NOT linked_fixed EQUAL 0)
  message(FATAL_ERROR "${cxx} could not compile and link a trivial file")
endif()

# A field of an ELF file, in its own byte order, as a number.
function(elf_field file offset size out)
  file(READ ${file} hex OFFSET ${offset} LIMIT ${size} HEX)
  if(NOT big)
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(REVERSE bytes)
    string(JOIN "" hex ${bytes})
  endif()
  math(EXPR value "0x${hex}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

file(READ ${SCRATCH}/trivial.o data OFFSET 5 LIMIT 1 HEX)
set(big OFF)
if(data STREQUAL "02")
  set(big ON)
endif()
if(NOT big STREQUAL big_endian)
  fail("arch.cmake says big-endian ${big_endian}; the compiler's objects say ${big}")
endif()
elf_field(${SCRATCH}/trivial.o 18 2 machine)
if(NOT machine EQUAL elf_machine)
  fail("arch.cmake says ELF machine ${elf_machine}; the compiler's objects say ${machine}")
endif()

# A field of a file's first PT_LOAD, read as the file's class lays it out:
# Elf64_Phdr (56 bytes, p_vaddr at 16, p_align at 48) or Elf32_Phdr (32
# bytes, at 8 and 28).
function(first_load_field file field out)
  file(READ ${file} class OFFSET 4 LIMIT 1 HEX)
  if(class STREQUAL "01")
    set(word 4)
    set(phoff_at 28)
    set(phnum_at 44)
    set(phdr_size 32)
    set(p_vaddr_at 8)
    set(p_align_at 28)
  else()
    set(word 8)
    set(phoff_at 32)
    set(phnum_at 56)
    set(phdr_size 56)
    set(p_vaddr_at 16)
    set(p_align_at 48)
  endif()
  elf_field(${file} ${phoff_at} ${word} phoff)
  elf_field(${file} ${phnum_at} 2 phnum)
  set(value "")
  foreach(i RANGE 1 ${phnum})
    math(EXPR header "${phoff} + (${i} - 1) * ${phdr_size}")
    elf_field(${file} ${header} 4 type)
    if(type EQUAL 1 AND value STREQUAL "")
      math(EXPR at "${header} + ${${field}_at}")
      elf_field(${file} ${at} ${word} value)
    endif()
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()
first_load_field(${SCRATCH}/trivial.so p_align align)
math(EXPR rest "${max_page_size} % ${align}")
if(max_page_size LESS align OR NOT rest EQUAL 0)
  fail("arch.cmake says the largest page is ${max_page_size} bytes; the linker's default aligns segments to ${align}, "
    "and the largest page is a multiple of that")
endif()

if(DEFINED load_address AND NOT load_address STREQUAL "")
  first_load_field(${SCRATCH}/trivial p_vaddr address)
  math(EXPR expected "${load_address}")
  if(NOT address EQUAL expected)
    math(EXPR address "${address}" OUTPUT_FORMAT HEXADECIMAL)
    fail("arch.cmake says the executable is linked at ${load_address}; the linker's default is ${address}")
  endif()
endif()

if(DPKG_ARCHITECTURE)
  run_within(${tool_limit} "the compiler" COMMAND ${cxx} -print-multiarch OUTPUT_VARIABLE triple
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  run_within(${tool_limit} dpkg-architecture COMMAND ${DPKG_ARCHITECTURE} -t${triple} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT debian STREQUAL deb_arch)
    fail("arch.cmake says Debian calls it ${deb_arch}; dpkg-architecture calls ${triple} '${debian}'")
  endif()
endif()

file(REMOVE_RECURSE ${SCRATCH})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
if(NOT DPKG_ARCHITECTURE)
  message("skipped: dpkg-architecture is not installed (apt-get install dpkg-dev); the rest passed")
endif()
