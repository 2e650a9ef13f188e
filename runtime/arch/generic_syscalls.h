// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The system-call numbers of the kernel's generic table
// (include/uapi/asm-generic/unistd.h), which the newer architectures share
// instead of a table of their own. It has no poll, only ppoll.
#pragma once

namespace kernel {

inline constexpr long nr_fcntl = 25;
inline constexpr long nr_write = 64;
inline constexpr long nr_ppoll = 73;
inline constexpr long nr_exit_group = 94;
inline constexpr long nr_nanosleep = 101;
inline constexpr long nr_clock_nanosleep = 115;
inline constexpr long nr_tgkill = 131;
inline constexpr long nr_rt_sigaction = 134;
inline constexpr long nr_rt_sigprocmask = 135;
inline constexpr long nr_getrusage = 165;
inline constexpr long nr_getpid = 172;
inline constexpr long nr_gettid = 178;

}  // namespace kernel
