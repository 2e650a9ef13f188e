// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The numbers of asm-generic's headers that MIPS, Alpha and PA-RISC number
// their own way, as every other architecture here takes them; arch.h
// includes this, or states its own, before runtime/linux/kernel.h.
#pragma once

namespace kernel {

inline constexpr int eagain = 11;         // asm-generic/errno-base.h; also EWOULDBLOCK
inline constexpr int enosys = 38;         // asm-generic/errno.h
inline constexpr int o_nonblock = 04000;  // asm-generic/fcntl.h
inline constexpr int sig_unblock = 1;     // asm-generic/signal-defs.h
inline constexpr int signal_count = 64;   // _NSIG, asm-generic/signal.h

}  // namespace kernel
