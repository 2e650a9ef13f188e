# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# i386: what the link and the tests need, the ELF machine
# its executables carry, the largest page its kernels use, and whether its
# ABI makes every frame large.
set(HELLO_ELF_MACHINE 3)
set(HELLO_MAX_PAGE_SIZE 4096)
set(HELLO_LARGE_FRAMES OFF)
