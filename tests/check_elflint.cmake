# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
cmake_minimum_required(VERSION 3.25)
# The executable read by elfutils' checker, which knows each psABI's rules
# and reads any architecture's files on the host. --gnu-ld passes what GNU ld
# is known to do; --strict flags level 2 features too. Any error fails;
# except where eu-elflint has no backend for the architecture (elfutils 0.188
# has none for MIPS) and faults the toolchain's own executable too: then
# hello may have no fault but those, and the test says it was skipped.
#   cmake -DELFLINT=path -DCXX=compiler [-DCODE_OPTIONS=options] -DHELLO=path -DSCRATCH=dir
#         -P check_elflint.cmake
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)

set(lint ${ELFLINT} --gnu-ld --strict)
run_within(${tool_limit} eu-elflint COMMAND ${lint} ${HELLO}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(status EQUAL 0)
  return()
endif()

# The toolchain's own: a function that reads a constant, compiled with
# whatever the architecture compiles hello's code with that its ELF header
# records (CODE_OPTIONS, its arch.cmake's HELLO_START_UP_CODE_OPTIONS: o32's
# non-PIC code), linked as the linker links an executable by default, with
# debugging information, which some builds of hello keep.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/reader.cpp
  "extern const int table[];\nconst int table[] = {1, 2};\nint reader(int i) { return table[i]; }\n")
run_within(${tool_limit} "the compiler" COMMAND ${CXX} -O2 -g ${CODE_OPTIONS} -static -no-pie -nostdlib
  -Wl,-e,_Z6readeri reader.cpp -o reader WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE linked)
if(NOT linked EQUAL 0)
  message(FATAL_ERROR "${CXX} could not link a trivial executable")
endif()
run_within(${tool_limit} eu-elflint COMMAND ${lint} ${SCRATCH}/reader
  RESULT_VARIABLE baseline_status OUTPUT_VARIABLE baseline ERROR_VARIABLE baseline)
file(REMOVE_RECURSE ${SCRATCH})
if(baseline_status EQUAL 0)
  message(FATAL_ERROR "eu-elflint:\n${report}")
endif()

# Section and symbol numbers differ between the two files, and which DWARF
# sections each has; what is said of each kind does not.
foreach(which baseline report)
  string(REGEX REPLACE "\\[ *[0-9]+\\]" "[n]" ${which} "${${which}}")
  string(REGEX REPLACE "symbol [0-9]+ " "symbol n " ${which} "${${which}}")
  string(REGEX REPLACE "'\\.debug_[a-z_]+'" "'.debug_*'" ${which} "${${which}}")
endforeach()
set(normalised "${report}")
string(REGEX REPLACE "\n$" "" normalised "${normalised}")
string(REPLACE "\n" ";" lines "${normalised}")
set(own "")
foreach(line IN LISTS lines)
  string(FIND "${baseline}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND own "${line}\n")
  endif()
endforeach()
if(own)
  message(FATAL_ERROR "eu-elflint finds in hello what it does not in the linker's own executable:\n${own}")
endif()
string(REPLACE "\n" "; " said "${normalised}")
message("skipped: eu-elflint cannot read this architecture's files: it says the same of the linker's own executable (${said})")
