# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# hppa (PA-RISC, 32-bit, big-endian): what the link and the tests need, the
# ELF machine its executables carry, the largest page its kernels use, its
# ABI's smallest frame, and the address its executable is linked at.
set(HELLO_ELF_MACHINE 15)
# PA-RISC kernels may use pages of up to 64 KiB (PARISC_PAGE_SIZE_64KB).
set(HELLO_MAX_PAGE_SIZE 65536)
# Every frame that calls keeps the 32-bit runtime architecture's 64 bytes
# of frame marker and argument words, aligned to 64, so a call chain takes
# more stack than elsewhere.
# Every frame that calls keeps the 32-bit runtime architecture's 64 bytes
# of frame marker and argument words, aligned to 64, so a call chain takes
# more stack than elsewhere.
set(HELLO_SMALLEST_FRAME 64)
# GCC's PIC code loads data addresses from the linkage table (.got), whose
# entries hold link-time addresses: a loader would add the load bias to
# each, and none runs here, nor could it write to the read-only segment. So
# the executable is linked at a fixed address (ET_EXEC), where those
# addresses are true as the linker wrote them. The address is the one ld's
# own scripts use, 64 KiB: no lower than the usual vm.mmap_min_addr, 64
# KiB, below which the kernel maps nothing, and a multiple of the largest
# page.
set(HELLO_LOAD_ADDRESS 0x10000)
