# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# aarch64: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 183)
set(HELLO_MAX_PAGE_SIZE 65536)
# AAPCS64: a frame that calls keeps its frame record (x29 and x30), and sp
# stays 16-byte aligned: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
