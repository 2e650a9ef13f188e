# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# powerpc (32-bit, big-endian): what the link and the tests need, the ELF
# machine its executables carry, the largest page its kernels use, its ABI's
# smallest frame, and the address its executable is linked at.
set(HELLO_ELF_MACHINE 20)
# 32-bit PowerPC kernels may use pages of up to 256 KiB (PPC_256K_PAGES).
set(HELLO_MAX_PAGE_SIZE 262144)
# The 32-bit SVR4 ABI: a frame that calls keeps its back chain and the
# word its callee saves LR in, 16-byte aligned: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
# GCC's 32-bit PIC code loads data addresses from tables (.got2) whose
# entries hold link-time addresses: a loader would add the load bias to
# each, and none runs here, nor could it write to the read-only segment. So
# the executable is linked at a fixed address (ET_EXEC), where those
# addresses are true as the linker wrote them; the address is the one ld's
# own scripts use.
set(HELLO_LOAD_ADDRESS 0x10000000)
# GCC puts small objects, constants among them, in the small-data sections
# (.sdata), which are writable; with none, a constant lies in .rodata, in
# the one read-only segment.
set(HELLO_CODE_OPTIONS -msdata=none)
