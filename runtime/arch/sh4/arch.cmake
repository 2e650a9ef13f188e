# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# sh4 (SuperH SH-4, little-endian): what the link and the tests need, the
# ELF machine its executables carry, the largest page its kernels use, and
# its ABI's smallest frame.
set(HELLO_ELF_MACHINE 42)
# SH kernels use pages of 4, 8, 16 or 64 KiB (PAGE_SIZE_64KB).
set(HELLO_MAX_PAGE_SIZE 65536)
# The SH ABI keeps sp 4-byte aligned, and a frame that calls saves pr, the
# return address: 4 bytes.
set(HELLO_SMALLEST_FRAME 4)
