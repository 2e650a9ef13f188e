# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# riscv64: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 243)
set(HELLO_MAX_PAGE_SIZE 4096)
# The RISC-V psABI keeps sp 16-byte aligned, and a frame that calls saves
# ra: 16 bytes.
set(HELLO_SMALLEST_FRAME 16)
