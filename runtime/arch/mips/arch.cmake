# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# mips (32-bit, o32 ABI, either byte order: mipsel and mips): what the link
# and the tests need, the ELF machine its executables carry, the largest
# page its kernels use, its ABI's smallest frame, the address its executable
# is linked at, and how the code linked there alone is compiled.
set(HELLO_ELF_MACHINE 8)
# MIPS kernels may use pages of up to 64 KiB (PAGE_SIZE_64KB).
set(HELLO_MAX_PAGE_SIZE 65536)
# o32: a frame that calls keeps 16 bytes of argument slots for its callee
# and saves ra, 8-byte aligned: 24 bytes.
set(HELLO_SMALLEST_FRAME 24)
# o32 code that runs wherever it is loaded, the PIC code GCC makes for any
# executable, reaches data and its callees through the GOT, whose entries
# hold link-time addresses: a loader would add the load bias to each, with
# no relocation record to say so, and none runs here, nor could it write to
# the read-only segment. So the executable is linked at a fixed address
# (ET_EXEC), the one ld's own o32 scripts use, where those addresses are
# true as the linker wrote them.
set(HELLO_LOAD_ADDRESS 0x400000)
# At a fixed address the code need not be PIC at all, and the code that
# only the start-up's programs link is not: it reaches data and its callees
# by their absolute addresses (lui and addiu, jal) rather than through the
# GOT, with no gp to derive in every function that calls, and no GOT: the
# executable is some 12 % smaller. -G0 keeps every object out of the
# small-data sections, which non-PIC code would reach from a gp that
# nothing here sets. The hosted test programs are PIEs, which cannot take
# such code, and link the PIC runtime.
set(HELLO_START_UP_CODE_OPTIONS -fno-pic -mno-abicalls -G0)
