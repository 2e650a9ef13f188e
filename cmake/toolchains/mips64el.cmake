# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Cross-building for Debian's mips64el (n64 ABI) with Debian's cross compilers
# (apt-get install g++-mips64el-linux-gnuabi64), and running what is built under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(hello_cross_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
