# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# s390x: what the link and the tests need, the ELF machine its executables
# carry, the largest page its kernels use, and its ABI's smallest frame.
set(HELLO_ELF_MACHINE 22)
set(HELLO_MAX_PAGE_SIZE 4096)
# Every frame keeps the ELF ABI's 160-byte register save area, so a call
# chain takes more stack than elsewhere.
set(HELLO_SMALLEST_FRAME 160)
