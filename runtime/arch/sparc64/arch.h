// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 64-bit SPARC (V9): the system-call instruction, the entry point, and the
// kernel's numbers and structures that differ between architectures.
#pragma once

#if !defined(__sparc__) || !defined(__arch64__)
#error "runtime/arch/sparc64 is for 64-bit SPARC compilers only"
#endif

namespace kernel {

// The numbers SPARC keeps from SunOS where the others take asm-generic's
// (arch/sparc/include/uapi/asm: errno.h, fcntl.h, signal.h); EAGAIN is
// asm-generic's.
inline constexpr int eagain = 11;  // also EWOULDBLOCK
inline constexpr int enosys = 90;
inline constexpr int o_nonblock = 0x4000;
inline constexpr int sig_unblock = 2;
inline constexpr int signal_count = 64;

}  // namespace kernel

#include "runtime/linux/kernel.h"

namespace kernel {

// SPARC's struct sigaction for rt_sigaction keeps a restorer field, which
// the kernel does not read: the restorer is an argument of the call.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// SPARC's rt_sigaction takes the restorer as its fourth argument and the
// size of the set as its fifth (arch/sparc/kernel/sys_sparc_64.c); no
// handler here returns, so the restorer is none.
#define ARCH_RT_SIGACTION_TAKES_RESTORER 1

// `ta 0x6d`, the 64-bit system-call trap: number in g1, arguments in o0 to
// o5, the result in o0. A failure sets the carry flag of xcc and leaves a
// positive errno in o0, which is negated here. The kernel returns a second
// value in o1 for a few calls and otherwise preserves the registers
// (arch/sparc/kernel/syscalls.S); the condition codes change.
inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long g1 asm("g1") = number;
    register long o0 asm("o0") = a1;
    register long o1 asm("o1") = a2;
    register long o2 asm("o2") = a3;
    register long o3 asm("o3") = a4;
    register long o4 asm("o4") = a5;
    register long o5 asm("o5") = a6;
    asm volatile("ta 0x6d\n\t"
                 "bcc,pt %%xcc, 1f\n\t"
                 " nop\n\t"
                 "sub %%g0, %%o0, %%o0\n"
                 "1:"
                 : "+r"(o0), "+r"(o1)
                 : "r"(g1), "r"(o2), "r"(o3), "r"(o4), "r"(o5)
                 : "cc", "memory");
    return o0;
}
#include "runtime/arch/system_call_from_six.h"

// SPARC V9 process entry: the stack pointer is biased, the true address
// being sp + 2047, where the kernel leaves a register window's save area of
// 128 bytes, with argc above it; nothing else is defined. fp is cleared, so
// the chain of frames ends here. The new frame, below that save area and
// 16-byte aligned, is the ABI's smallest, 176 bytes, for start_program to
// spill this window into and to keep its arguments in, so nothing of the
// argument block is written over. call's delay slot does nothing.
// clang-format off
#define ARCH_ENTRY_POINT                          \
    ".text\n"                                     \
    ".globl _start\n"                             \
    ".type _start, @function\n"                   \
    "_start:\n"                                   \
    ".cfi_startproc\n"                            \
    ".cfi_undefined %o7\n"                        \
    "mov %g0, %fp\n"                              \
    "add %sp, 2047, %g1\n"                        \
    "and %g1, -16, %g1\n"                         \
    "sub %g1, 176 + 2047, %sp\n"                  \
    "call start_program\n"                        \
    " nop\n"                                      \
    "illtrap 0\n"                                 \
    ".cfi_endproc\n"                              \
    ".size _start, . - _start\n"
// clang-format on
