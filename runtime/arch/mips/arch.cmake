# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# mips (32-bit, o32 ABI, either byte order: mipsel and mips): what the link
# and the tests need, the ELF machine its executables carry, the largest
# page its kernels use, its ABI's smallest frame, the address its executable
# is linked at, and where its GOT pointer points.
set(HELLO_ELF_MACHINE 8)
# MIPS kernels may use pages of up to 64 KiB (PAGE_SIZE_64KB).
set(HELLO_MAX_PAGE_SIZE 65536)
# o32: a frame that calls keeps 16 bytes of argument slots for its callee
# and saves ra, 8-byte aligned: 24 bytes.
set(HELLO_SMALLEST_FRAME 24)
# o32 PIC code, which GCC makes for an executable, reaches data and its
# callees through the GOT, whose entries hold link-time addresses: a loader
# would add the load bias to each, with no relocation record to say so,
# and none runs here, nor could it write to the read-only segment. So the
# executable is linked at a fixed address (ET_EXEC), where those addresses
# are true as the linker wrote them; the address is the one ld's own o32
# scripts use.
set(HELLO_LOAD_ADDRESS 0x400000)
# Its code reaches the GOT at 16-bit signed offsets from gp, which the ABI
# sets this far past the GOT's start, as the symbol _gp.
set(HELLO_GP_OFFSET 0x7ff0)
