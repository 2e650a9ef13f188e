// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// LoongArch64, the lp64d ABI: the system-call instruction, the entry point,
// and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__loongarch__) || !defined(__loongarch_lp64)
#error "runtime/arch/loongarch64 is for 64-bit LoongArch (lp64) compilers only"
#endif

// Its numbers are asm-generic's.
#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// LoongArch's kernel has no SA_RESTORER: its signals return through the
// vDSO.
using sigaction = sigaction_without_restorer;

}  // namespace kernel

// `syscall 0`: number in a7, arguments in a0 to a6, the result in a0, -4095
// to -1 being a negated errno. The kernel may change the temporaries t0 to
// t8 and preserves every other register. It reads and writes memory the
// arguments point to, hence the "memory" clobber.
#define ARCH_SYSTEM_CALL_CLOBBERS                                                                  \
    "memory", "$t0", "$t1", "$t2", "$t3", "$t4", "$t5", "$t6", "$t7", "$t8"

inline long system_call0(long number)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0");
    asm volatile("syscall 0" : "=r"(a0_) : "r"(a7_) : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call1(long number, long a1)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    asm volatile("syscall 0" : "+r"(a0_) : "r"(a7_) : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call2(long number, long a1, long a2)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    register long a1_ asm("$a1") = a2;
    asm volatile("syscall 0" : "+r"(a0_) : "r"(a7_), "r"(a1_) : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    register long a1_ asm("$a1") = a2;
    register long a2_ asm("$a2") = a3;
    asm volatile("syscall 0"
                 : "+r"(a0_)
                 : "r"(a7_), "r"(a1_), "r"(a2_)
                 : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    register long a1_ asm("$a1") = a2;
    register long a2_ asm("$a2") = a3;
    register long a3_ asm("$a3") = a4;
    asm volatile("syscall 0"
                 : "+r"(a0_)
                 : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_)
                 : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    register long a1_ asm("$a1") = a2;
    register long a2_ asm("$a2") = a3;
    register long a3_ asm("$a3") = a4;
    register long a4_ asm("$a4") = a5;
    asm volatile("syscall 0"
                 : "+r"(a0_)
                 : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_), "r"(a4_)
                 : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long a7_ asm("$a7") = number;
    register long a0_ asm("$a0") = a1;
    register long a1_ asm("$a1") = a2;
    register long a2_ asm("$a2") = a3;
    register long a3_ asm("$a3") = a4;
    register long a4_ asm("$a4") = a5;
    register long a5_ asm("$a5") = a6;
    asm volatile("syscall 0"
                 : "+r"(a0_)
                 : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_), "r"(a4_), "r"(a5_)
                 : ARCH_SYSTEM_CALL_CLOBBERS);
    return a0_;
}

// LoongArch psABI process entry: sp at argc, aligned to 16 here as the
// psABI wants at every call. fp = 0 ends the frame chain; `bl` is
// PC-relative and sets ra, and the CFI says _start has no return address
// (ra is r1).
// clang-format off
#define ARCH_ENTRY_POINT              \
    ".text\n"                         \
    ".globl _start\n"                 \
    ".type _start, @function\n"       \
    "_start:\n"                       \
    ".cfi_startproc\n"                \
    ".cfi_undefined 1\n"              \
    "move $fp, $zero\n"               \
    "bstrins.d $sp, $zero, 3, 0\n"    \
    "bl start_program\n"              \
    "break 0\n"                       \
    ".cfi_endproc\n"                  \
    ".size _start, . - _start\n"
// clang-format on
