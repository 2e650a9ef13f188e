# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# i386: its names where packages and images name it, the ELF machine and byte
# order its executables carry, the largest page its kernels use, whether
# its ABI makes every frame large, and the qemu-user program that runs it
# elsewhere.
set(HELLO_DEB_ARCH i386)
set(HELLO_RPM_ARCH i686)
set(HELLO_OCI_ARCH 386)
set(HELLO_OCI_VARIANT "")
set(HELLO_ELF_MACHINE 3)
set(HELLO_BIG_ENDIAN OFF)
set(HELLO_MAX_PAGE_SIZE 4096)
set(HELLO_LARGE_FRAMES OFF)
set(HELLO_QEMU qemu-i386)
