# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# i386: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 3)
set(HELLO_MAX_PAGE_SIZE 4096)
# The i386 psABI: the return address, with the stack 16-byte aligned at a
# call: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
