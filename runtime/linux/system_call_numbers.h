// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The system-call numbers, as the kernel's own UAPI header defines them for
// the architecture being built: <asm/unistd.h>, which every Linux toolchain
// ships (Debian's linux-libc-dev, and its -cross packages for the cross
// compilers), and which picks the table of the compiler's ABI itself
// (i386's or x86-64's, Arm's EABI, MIPS's n64, asm-generic's for the newer
// architectures). So a call is named once here for every architecture, and
// a new architecture brings no table of its own.
#pragma once

#include <asm/unistd.h>

namespace kernel {

inline constexpr long nr_write = __NR_write;
// fcntl, not fcntl64 where long is 32 bits: F_GETFL reads flags, not file
// offsets.
inline constexpr long nr_fcntl = __NR_fcntl;
inline constexpr long nr_ppoll = __NR_ppoll;
inline constexpr long nr_nanosleep = __NR_nanosleep;
inline constexpr long nr_clock_nanosleep = __NR_clock_nanosleep;
inline constexpr long nr_getrusage = __NR_getrusage;
inline constexpr long nr_rt_sigaction = __NR_rt_sigaction;
inline constexpr long nr_rt_sigprocmask = __NR_rt_sigprocmask;
inline constexpr long nr_getpid = __NR_getpid;
inline constexpr long nr_gettid = __NR_gettid;
inline constexpr long nr_tgkill = __NR_tgkill;
inline constexpr long nr_exit_group = __NR_exit_group;

#if __SIZEOF_LONG__ == 4
// Linux 5.1's twins of the sleeping calls that take 64-bit time, on every
// architecture where long is 32 bits (runtime/linux/time64.h).
inline constexpr long nr_clock_nanosleep_time64 = __NR_clock_nanosleep_time64;
inline constexpr long nr_ppoll_time64 = __NR_ppoll_time64;
#endif

}  // namespace kernel
