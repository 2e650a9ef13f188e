# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# 32-bit Arm: one processor, and two of Debian's architectures, which share
# this directory's code and differ in the rest. HELLO_DEB_ARCHITECTURES names
# them; whoever reads this file sets HELLO_DEB_ARCH to one of them first (a
# toolchain file does, before it includes cross.cmake), and gets that one's
# names where packages and images name it, the ELF machine and byte order
# its executables carry, the largest page its kernels use, whether its ABI
# makes every frame large, and the qemu-user program that runs it elsewhere,
# with the processor model it emulates for the tests.
set(HELLO_DEB_ARCHITECTURES armel armhf)
if(HELLO_DEB_ARCH STREQUAL "")
  # Asked only which there are.
  return()
elseif(HELLO_DEB_ARCH STREQUAL "armel")
  # ARMv5TE, soft-float. ARMv6 runs ARMv5 code, so the one executable is
  # the image of both OCI platforms.
  set(HELLO_RPM_ARCH armv5tel)
  set(HELLO_OCI_ARCH arm)
  set(HELLO_OCI_VARIANT v5 v6)
  # The tests run on a processor of that baseline, not on qemu's default,
  # which has every later instruction.
  set(HELLO_QEMU_CPU arm926)
elseif(HELLO_DEB_ARCH STREQUAL "armhf")
  # ARMv7, hard-float.
  set(HELLO_RPM_ARCH armv7hl)
  set(HELLO_OCI_ARCH arm)
  set(HELLO_OCI_VARIANT v7)
  set(HELLO_QEMU_CPU cortex-a8)
else()
  message(FATAL_ERROR "runtime/arch/arm: HELLO_DEB_ARCH is '${HELLO_DEB_ARCH}'; "
    "set it to one of ${HELLO_DEB_ARCHITECTURES} (a toolchain file does)")
endif()
set(HELLO_ELF_MACHINE 40)
set(HELLO_BIG_ENDIAN OFF)
# arch/arm's pages are 4 KiB in every configuration (PAGE_SHIFT 12), and an
# arm64 kernel runs 32-bit programs only with 4 KiB pages unless built with
# EXPERT (its COMPAT option depends on ARM64_4K_PAGES).
set(HELLO_MAX_PAGE_SIZE 4096)
set(HELLO_LARGE_FRAMES OFF)
set(HELLO_QEMU qemu-arm)
