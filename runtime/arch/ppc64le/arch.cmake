# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# ppc64le: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 21)
set(HELLO_MAX_PAGE_SIZE 65536)
# Every frame keeps the ELFv2 ABI's 32-byte minimum (back chain, CR, LR,
# TOC), so a call chain takes more stack than elsewhere.
set(HELLO_SMALLEST_FRAME 32)
# GCC ends every function with a traceback table, 12 bytes or more of
# frame facts for AIX's debuggers; Linux's tools read the unwind tables
# instead, which the executable that ships leaves out too.
set(HELLO_SHIPPED_COMPILE_OPTIONS -mtraceback=no)
