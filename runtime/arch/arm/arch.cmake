# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# 32-bit Arm, armel's and armhf's alike: what the link and the tests need,
# the ELF machine its executables carry, the largest page its kernels use,
# and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 40)
# arch/arm's pages are 4 KiB in every configuration (PAGE_SHIFT 12), and an
# arm64 kernel runs 32-bit programs only with 4 KiB pages unless built with
# EXPERT (its COMPAT option depends on ARM64_4K_PAGES).
set(HELLO_MAX_PAGE_SIZE 4096)
# AAPCS: a frame that calls saves lr, and sp stays 8-byte aligned at a
# call: 8 bytes.
set(HELLO_SMALLEST_FRAME 8)
