# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# alpha: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, its ABI's smallest frame, and
# what its compiler needs to make position-independent code with no
# relocations.
set(HELLO_ELF_MACHINE 36902)
set(HELLO_MAX_PAGE_SIZE 65536)
# The Alpha calling standard keeps sp 16-byte aligned, and a frame that
# calls saves ra: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
# GCC puts every object of 8 bytes or less, constants among them, in the
# small-data sections (.sdata), which are writable; with a threshold of
# none, a constant lies in .rodata, in the one read-only segment.
set(HELLO_CODE_OPTIONS -G0 -msmall-text)
