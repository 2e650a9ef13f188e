// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The kernel's numbers and structures of every MIPS Linux ABI here, o32 and
// n64 alike (mips's arch.h and mips64's include it), where they differ from
// the other architectures'.
#pragma once

namespace kernel {

// The numbers MIPS keeps from IRIX where the others take asm-generic's
// (arch/mips/include/uapi/asm: errno.h, fcntl.h, signal.h).
inline constexpr int eagain = 11;  // as asm-generic's; also EWOULDBLOCK
inline constexpr int enosys = 89;
inline constexpr int o_nonblock = 0x80;
inline constexpr int sig_unblock = 2;
inline constexpr int signal_count = 128;

}  // namespace kernel

#include "runtime/linux/kernel.h"

namespace kernel {

// MIPS's kernel has no SA_RESTORER, and its struct sigaction puts the flags
// first.
using sigaction = sigaction_flags_first;

}  // namespace kernel
