# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# loongarch64 (lp64d): what the link and the tests need, the ELF machine its
# executables carry, the largest page its kernels use, and its ABI's
# smallest frame.
set(HELLO_ELF_MACHINE 258)
# LoongArch kernels use pages of 4, 16 (the default) or 64 KiB
# (PAGE_SIZE_64KB).
set(HELLO_MAX_PAGE_SIZE 65536)
# The LoongArch psABI keeps sp 16-byte aligned, and a frame that calls
# saves ra: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
