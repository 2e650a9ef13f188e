# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# ppc64 (big-endian, ELFv1): what the link and the tests need, the ELF
# machine its executables carry, the largest page its kernels use, its ABI's
# smallest frame, and the address its executable is linked at.
set(HELLO_ELF_MACHINE 21)
# 64-bit PowerPC kernels use pages of up to 64 KiB.
set(HELLO_MAX_PAGE_SIZE 65536)
# Every frame keeps the ELFv1 ABI's 112-byte minimum (a 48-byte header of
# back chain, CR, LR, two reserved doublewords and TOC, and the 64-byte
# parameter save area), so a call chain takes more stack than elsewhere.
set(HELLO_SMALLEST_FRAME 112)
# Under ELFv1 GCC gives every function a descriptor in .opd, the absolute
# addresses of its code and of the TOC, and calls it by the descriptor's
# name; ld keeps the descriptor of every function it keeps, called only by
# a branch or not. Position-independent, each would need two relocations a
# loader would apply (the kernel adjusts the entry point's alone), and none
# runs here, nor could it write to the read-only segment. So the executable
# is linked at a fixed address (ET_EXEC), where every descriptor holds
# true addresses as the linker wrote them, a function pointer's among them;
# the address is the one ld's own scripts use.
set(HELLO_LOAD_ADDRESS 0x10000000)
# GCC ends every function with a traceback table, 12 bytes or more of
# frame facts for AIX's debuggers; Linux's tools read the unwind tables
# instead, which the executable that ships leaves out too.
set(HELLO_SHIPPED_COMPILE_OPTIONS -mtraceback=no)
