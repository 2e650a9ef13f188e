# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Cross-building for Debian's i386 with Debian's cross compilers
# (apt-get install g++-i686-linux-gnu), and running what is built under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(hello_cross_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
# The test programs fork and exec hello. Under Debian's qemu-i386 (7.2) the
# child of a dynamically linked i386 program spins for ever in the C
# library's fork (its list of thread stacks never ends there), while a
# statically linked one forks as it does on a kernel; so the tests are
# linked static and position-independent. hello itself is linked by its own
# options, and is static anyway.
set(HELLO_TEST_LINK_OPTIONS -static-pie)
