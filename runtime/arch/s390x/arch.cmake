# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# s390x: its names where packages and images name it, the ELF machine and byte
# order its executables carry, the largest page its kernels use, whether
# its ABI makes every frame large, and the qemu-user program that runs it
# elsewhere.
set(HELLO_DEB_ARCH s390x)
set(HELLO_RPM_ARCH s390x)
set(HELLO_OCI_ARCH s390x)
set(HELLO_OCI_VARIANT "")
set(HELLO_ELF_MACHINE 22)
set(HELLO_BIG_ENDIAN ON)
set(HELLO_MAX_PAGE_SIZE 4096)
# Every frame keeps the ELF ABI's 160-byte register save area, so a call
# chain takes more stack than elsewhere.
set(HELLO_LARGE_FRAMES ON)
set(HELLO_QEMU qemu-s390x)
