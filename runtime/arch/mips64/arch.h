// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 64-bit MIPS, n64 ABI, in either byte order: the system-call instruction,
// the entry point, and the kernel's numbers and structures that differ
// between architectures. Nothing here depends on the byte order: the
// registers are whole words, and the kernel's structures are laid out by
// the compiler.
#pragma once

#if !defined(__mips64) || _MIPS_SIM != _ABI64
#error "runtime/arch/mips64 is for 64-bit n64 MIPS compilers only"
#endif

#include "runtime/arch/mips_kernel.h"

// `syscall`: number in v0, arguments in a0 to a5, the result in v0, and in
// a3 a flag: 0, or 1 with a positive errno in v0, which is negated here so
// that callers see the same -errno as everywhere else. a3 is an input too
// where it carries the fourth argument. On its way back the kernel
// restores a0 to a5, t9, gp, sp, ra and the saved registers
// (arch/mips/kernel/scall64-n64.S, RESTORE_SOME in asm/stackframe.h), and
// not at, v1, a6, a7, t0 to t3, t8, hi and lo, which it may have changed:
// those are clobbers. The kernel reads and writes memory the arguments
// point to, hence the "memory" clobber. No branch is written here, so the
// compiler fills every delay slot itself.
inline long system_call0(long number)
{
    register long v0 asm("$2") = number;
    register long a3_ asm("$7");
    asm volatile("syscall"
                 : "+r"(v0), "=r"(a3_)
                 :
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call1(long number, long a1)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a3_ asm("$7");
    asm volatile("syscall"
                 : "+r"(v0), "=r"(a3_)
                 : "r"(a0_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call2(long number, long a1, long a2)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a3_ asm("$7");
    asm volatile("syscall"
                 : "+r"(v0), "=r"(a3_)
                 : "r"(a0_), "r"(a1_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7");
    asm volatile("syscall"
                 : "+r"(v0), "=r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7") = a4;
    asm volatile("syscall"
                 : "+r"(v0), "+r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7") = a4;
    register long a4_ asm("$8") = a5;
    asm volatile("syscall"
                 : "+r"(v0), "+r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_), "r"(a4_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7") = a4;
    register long a4_ asm("$8") = a5;
    register long a5_ asm("$9") = a6;
    asm volatile("syscall"
                 : "+r"(v0), "+r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_), "r"(a4_), "r"(a5_)
                 : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo",
                   "memory");
    return a3_ != 0 ? -v0 : v0;
}

// n64 process entry: sp at argc, 16-byte aligned as the ABI wants at every
// call; no register but sp is defined. The PIC calling convention has the
// callee derive gp from its own address in t9, so t9 must hold
// start_program's: _start finds its own address with bal (ra = 1f), from
// it gp as the ABI computes it (_gp's offset from 1f, which the linker
// fills in), and start_program's address in the GOT at gp, as every call
// in the program finds its callee. fp = 0 ends the frame chain, in bal's
// delay slot; the jalr's holds the alignment of sp. The CFI says _start
// has no return address.
// clang-format off
#define ARCH_ENTRY_POINT                          \
    ".text\n"                                     \
    ".globl _start\n"                             \
    ".type _start, @function\n"                   \
    "_start:\n"                                   \
    ".cfi_startproc\n"                            \
    ".cfi_undefined $31\n"                        \
    ".set push\n"                                 \
    ".set noreorder\n"                            \
    "bal 1f\n"                                    \
    "move $30, $0\n"                              \
    "1: lui $28, %hi(%neg(%gp_rel(1b)))\n"        \
    "daddu $28, $28, $31\n"                       \
    "daddiu $28, $28, %lo(%neg(%gp_rel(1b)))\n"   \
    "ld $25, %got_disp(start_program)($28)\n"     \
    "daddiu $12, $0, -16\n"                       \
    "jalr $25\n"                                  \
    "and $29, $29, $12\n"                         \
    "break\n"                                     \
    ".set pop\n"                                  \
    ".cfi_endproc\n"                              \
    ".size _start, . - _start\n"
// clang-format on
