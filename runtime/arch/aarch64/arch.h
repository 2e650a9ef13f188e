// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// AArch64: the system-call instruction, the entry point, and the kernel's
// numbers and structures that differ between architectures.
#pragma once

#if !defined(__aarch64__)
#error "runtime/arch/aarch64 is for AArch64 compilers only"
#endif

// Its numbers are asm-generic's.
#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// arm64's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `svc #0`: number in x8, arguments in x0 to x5, the result in x0, -4095 to
// -1 being a negated errno; every other register is preserved. The kernel
// reads and writes memory the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0");
    asm volatile("svc #0" : "=r"(x0) : "r"(x8) : "memory");
    return x0;
}

inline long system_call1(long number, long a1)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8) : "memory");
    return x0;
}

inline long system_call2(long number, long a1, long a2)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    register long x1 asm("x1") = a2;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1) : "memory");
    return x0;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    register long x1 asm("x1") = a2;
    register long x2 asm("x2") = a3;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
    return x0;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    register long x1 asm("x1") = a2;
    register long x2 asm("x2") = a3;
    register long x3 asm("x3") = a4;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3) : "memory");
    return x0;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    register long x1 asm("x1") = a2;
    register long x2 asm("x2") = a3;
    register long x3 asm("x3") = a4;
    register long x4 asm("x4") = a5;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4) : "memory");
    return x0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a1;
    register long x1 asm("x1") = a2;
    register long x2 asm("x2") = a3;
    register long x3 asm("x3") = a4;
    register long x4 asm("x4") = a5;
    register long x5 asm("x5") = a6;
    asm volatile("svc #0"
                 : "+r"(x0)
                 : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                 : "memory");
    return x0;
}

// AAPCS64 process entry: sp at argc. A loader that runs the program itself
// may enter with sp only 8-byte aligned, and AAPCS64 wants 16 wherever sp
// addresses memory; `and` cannot take sp as its source, hence x9. x29 = 0
// is AAPCS64's null frame record pointer ending the chain; bl sets x30, and
// the CFI says _start has no return address.
// clang-format off
#define ARCH_ENTRY_POINT         \
    ".text\n"                    \
    ".globl _start\n"            \
    ".type _start, %function\n"  \
    "_start:\n"                  \
    ".cfi_startproc\n"           \
    ".cfi_undefined x30\n"       \
    "mov x29, #0\n"              \
    "mov x9, sp\n"               \
    "and sp, x9, #-16\n"         \
    "bl start_program\n"         \
    "udf #0\n"                   \
    ".cfi_endproc\n"             \
    ".size _start, . - _start\n"
// clang-format on
