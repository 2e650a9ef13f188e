# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# sparc64: what the link and the tests need, the ELF machine its executables
# carry (EM_SPARCV9), the largest page its kernels use, its ABI's smallest
# frame, and the address its executable is linked at.
set(HELLO_ELF_MACHINE 43)
# sparc64 kernels use 8 KiB pages; binutils' default for the segment's
# alignment is 1 MiB, larger, and kept, as it loads on every kernel.
set(HELLO_MAX_PAGE_SIZE 1048576)
# Every frame keeps the SPARC V9 ABI's 176 bytes: a register window's save
# area of sixteen doublewords and six argument words.
set(HELLO_SMALLEST_FRAME 176)
# GCC's SPARC PIC code reaches an object through its GOT entry, which the
# linker relaxes to a GOT-relative offset where the object is the
# executable's own; but for an object another file defines, hidden or not,
# ld has made the entry before it relaxes, and the unused entry keeps a
# relocation for a loader, which none applies here and the read-only
# segment would not let it. So the executable is linked at a fixed address
# (ET_EXEC), where every entry holds its true address as the linker wrote
# it; the address is the one ld's own scripts use.
set(HELLO_LOAD_ADDRESS 0x100000)
