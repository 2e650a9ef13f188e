# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# mips64 (n64 ABI, either byte order: mips64el and mips64): what the link
# and the tests need, the ELF machine its executables carry, the largest
# page its kernels use, its ABI's smallest frame, the address its executable
# is linked at, and where its GOT pointer points.
set(HELLO_ELF_MACHINE 8)
set(HELLO_MAX_PAGE_SIZE 65536)
# n64: no argument slots; a frame that calls saves ra, 16-byte aligned:
# 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
# n64 code reaches every address, data and functions alike, through the
# GOT, whose entries hold link-time addresses: a loader would add the load
# bias to each, with no relocation record to say so, and none runs here,
# nor could it write to the read-only segment. So the executable is linked
# at a fixed address (ET_EXEC), where those addresses are true as the
# linker wrote them; the address is the one ld's own n64 scripts use.
set(HELLO_LOAD_ADDRESS 0x120000000)
# Its code reaches the GOT at 16-bit signed offsets from gp, which the ABI
# sets this far past the GOT's start, as the symbol _gp.
set(HELLO_GP_OFFSET 0x7ff0)
