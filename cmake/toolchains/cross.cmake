# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# What every cross build shares: Debian's cross compilers for
# hello_cross_triple, the target's libraries under /usr/<triple>, and the
# emulator that runs the target's programs here.
set(CMAKE_C_COMPILER ${hello_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${hello_cross_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${hello_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program of the target's, the tests and the hello they start alike,
# runs under qemu-user; see cmake/emulate. Which qemu is the architecture's
# own fact, in its arch.cmake. That is read in a function's scope: a script
# that includes this file beside arch.cmake files of its own (as
# packaging/image/platforms.cmake does) keeps the values it has set.
# An architecture whose baseline is older than qemu's default processor
# names the model to emulate instead, in HELLO_QEMU_CPU.
function(hello_cross_emulator)
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../runtime/arch/${CMAKE_SYSTEM_PROCESSOR}/arch.cmake)
  set(cpu "")
  if(HELLO_QEMU_CPU)
    set(cpu --cpu ${HELLO_QEMU_CPU})
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../emulate ${cpu} ${HELLO_QEMU} /usr/${hello_cross_triple} PARENT_SCOPE)
endfunction()
hello_cross_emulator()
