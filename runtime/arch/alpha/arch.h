// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Alpha: the system-call instruction, the entry point, and the kernel's
// numbers and structures that differ between architectures.
#pragma once

#if !defined(__alpha__)
#error "runtime/arch/alpha is for Alpha compilers only"
#endif

namespace kernel {

// The numbers Alpha keeps from OSF/1 where the others take asm-generic's
// (arch/alpha/include/uapi/asm: errno.h, fcntl.h, signal.h).
inline constexpr int eagain = 35;  // also EWOULDBLOCK
inline constexpr int enosys = 78;
inline constexpr int o_nonblock = 04;
inline constexpr int sig_unblock = 2;
inline constexpr int signal_count = 64;

}  // namespace kernel

#include "runtime/linux/kernel.h"

namespace kernel {

using sigaction = sigaction_without_restorer;

}  // namespace kernel

// `callsys`: number in v0, arguments in a0 to a5, the result in v0, and in
// a3 a flag: 0, or nonzero with a positive errno in v0, which is negated
// here. The kernel may change the temporaries t0 to t11, at and the
// argument registers (arch/alpha/kernel/entry.S): clobbers, or outputs
// where they carry an argument.
#define HELLO_ALPHA_CLOBBERS                                                                       \
    "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$22", "$23", "$24", "$25", "$27", "$28",      \
        "memory"

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long v0 asm("$0") = number;
    register long a0_ asm("$16") = a1;
    register long a1_ asm("$17") = a2;
    register long a2_ asm("$18") = a3;
    register long a3_ asm("$19") = a4;
    register long a4_ asm("$20") = a5;
    register long a5_ asm("$21") = a6;
    asm volatile("callsys"
                 : "+r"(v0), "+r"(a0_), "+r"(a1_), "+r"(a2_), "+r"(a3_), "+r"(a4_), "+r"(a5_)
                 :
                 : HELLO_ALPHA_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}
#include "runtime/arch/system_call_from_six.h"
#undef HELLO_ALPHA_CLOBBERS

// Alpha process entry: sp at argc; no register but sp is defined, gp and
// pv ($27) among them. br sets $27 to the address after it, from which
// ldgp computes gp; start_program is reached from gp as every call is.
// clang-format off
#define ARCH_ENTRY_POINT                          \
    ".text\n"                                     \
    ".globl _start\n"                             \
    ".type _start, @function\n"                   \
    ".ent _start\n"                               \
    "_start:\n"                                   \
    ".frame $30, 0, $26, 0\n"                     \
    "br $27, 1f\n"                                \
    "1: ldgp $29, 0($27)\n"                       \
    ".prologue 1\n"                               \
    "mov $31, $15\n"                              \
    "lda $1, -16($31)\n"                          \
    "and $30, $1, $30\n"                          \
    "bsr $26, start_program !samegp\n"            \
    "halt\n"                                      \
    ".end _start\n"
// clang-format on
