// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 32-bit MIPS, o32 ABI, in either byte order: the system-call instruction,
// the entry point, and the kernel's numbers and structures that differ
// between architectures. Nothing here depends on the byte order: the
// registers are whole words, and the kernel's structures are laid out by
// the compiler.
#pragma once

#if !defined(__mips__) || defined(__mips64) || _MIPS_SIM != _ABIO32
#error "runtime/arch/mips is for 32-bit o32 MIPS compilers only"
#endif

#include "runtime/arch/mips_kernel.h"

// `syscall`: number in v0, the first four arguments in a0 to a3, the fifth
// and sixth on the stack at 16 and 20 bytes above sp, where the o32
// calling convention puts a called function's, and where the kernel reads
// them (arch/mips/kernel/scall32-o32.S); the result in v0, and in a3 a
// flag: 0, or 1 with a positive errno in v0, which is negated here so that
// callers see the same -errno as everywhere else. a3 is an input too where
// it carries the fourth argument. On its way back the kernel restores a0
// to a3, t9, gp, sp, ra and the saved registers (RESTORE_SOME in
// asm/stackframe.h), and not at, v1, t0 to t8, hi and lo, which it may
// have changed: those are clobbers. The kernel reads and writes memory the
// arguments point to, hence the "memory" clobber. No branch is written
// here, so the compiler fills every delay slot itself.
#define HELLO_MIPS_CLOBBERS                                                                        \
    "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "hi", "lo", "memory"

inline long system_call0(long number)
{
    register long v0 asm("$2") = number;
    register long a3_ asm("$7");
    asm volatile("syscall" : "+r"(v0), "=r"(a3_) : : HELLO_MIPS_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call1(long number, long a1)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a3_ asm("$7");
    asm volatile("syscall" : "+r"(v0), "=r"(a3_) : "r"(a0_) : HELLO_MIPS_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call2(long number, long a1, long a2)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a3_ asm("$7");
    asm volatile("syscall" : "+r"(v0), "=r"(a3_) : "r"(a0_), "r"(a1_) : HELLO_MIPS_CLOBBERS);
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
                 : HELLO_MIPS_CLOBBERS);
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
                 : HELLO_MIPS_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}

// The fifth and sixth arguments go below sp for the call, in a 32-byte
// area (a0 to a3's 16 bytes, then theirs, kept 8-byte aligned), which is
// given back straight after: the compiler knows nothing of it, and keeps
// nothing there.
inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7") = a4;
    asm volatile("addiu $sp, $sp, -32\n"
                 "sw %5, 16($sp)\n"
                 "syscall\n"
                 "addiu $sp, $sp, 32"
                 : "+r"(v0), "+r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_), "r"(a5)
                 : HELLO_MIPS_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long v0 asm("$2") = number;
    register long a0_ asm("$4") = a1;
    register long a1_ asm("$5") = a2;
    register long a2_ asm("$6") = a3;
    register long a3_ asm("$7") = a4;
    asm volatile("addiu $sp, $sp, -32\n"
                 "sw %5, 16($sp)\n"
                 "sw %6, 20($sp)\n"
                 "syscall\n"
                 "addiu $sp, $sp, 32"
                 : "+r"(v0), "+r"(a3_)
                 : "r"(a0_), "r"(a1_), "r"(a2_), "r"(a5), "r"(a6)
                 : HELLO_MIPS_CLOBBERS);
    return a3_ != 0 ? -v0 : v0;
}
#undef HELLO_MIPS_CLOBBERS

// o32 process entry: sp at argc, 8-byte aligned; no register but sp is
// defined. The o32 calling convention has every caller leave 16 bytes at
// sp for the callee to keep a0 to a3 in, which here would be argc and the
// first of argv: so _start moves sp down past them, aligned as the ABI
// wants. The code linked on the start-up is not PIC (arch.cmake), so
// nothing derives gp or needs t9 to hold the callee's address: _start
// calls start_program at its link-time address with jal, whose delay slot
// holds the alignment of sp; fp = 0 ends the frame chain. The CFI says
// _start has no return address. Compiled as PIC, as the hosted tests'
// code is, there is no entry point, and the assembler says why.
#ifndef __mips_abicalls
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
    "move $30, $0\n"                              \
    "addiu $29, $29, -16\n"                       \
    "addiu $12, $0, -8\n"                         \
    "jal start_program\n"                         \
    "and $29, $29, $12\n"                         \
    "break\n"                                     \
    ".set pop\n"                                  \
    ".cfi_endproc\n"                              \
    ".size _start, . - _start\n"
// clang-format on
#else
#define ARCH_ENTRY_POINT                                                                           \
    ".error \"runtime/arch/mips: the entry point is for non-PIC code, as arch.cmake compiles "     \
    "the start-up's\"\n"
#endif
