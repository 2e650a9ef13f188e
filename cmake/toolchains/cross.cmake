# SPDX-License-Identifier: MIT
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
# runs under qemu-user; see cmake/emulate.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_LIST_DIR}/../emulate qemu-${CMAKE_SYSTEM_PROCESSOR} /usr/${hello_cross_triple})
