# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# m68k: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, its ABI's smallest frame, and
# what its compiler needs to make position-independent code with no
# relocations.
set(HELLO_ELF_MACHINE 4)
# m68k kernels use 4 KiB pages, and 8 KiB on Sun-3 (SUN3: PAGE_SHIFT 13).
set(HELLO_MAX_PAGE_SIZE 8192)
# The m68k SVR4 ABI: the return address, with the stack 4-byte aligned:
# 4 bytes.
set(HELLO_SMALLEST_FRAME 4)
# GCC's m68k PIC code reaches data through the GOT, whose entries a loader
# would relocate; -mpcrel reaches it PC-relative instead (with 16-bit
# offsets, ample for an executable of 2 KiB), so that nothing is relocated.
set(HELLO_CODE_OPTIONS -mpcrel)
