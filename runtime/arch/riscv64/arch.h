// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// RISC-V 64: the system-call instruction, the entry point, and the kernel's
// numbers and structures that differ between architectures.
#pragma once

#if !defined(__riscv) || __riscv_xlen != 64
#error "runtime/arch/riscv64 is for 64-bit RISC-V compilers only"
#endif

// Its numbers are asm-generic's.
#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// RISC-V's kernel has no SA_RESTORER.
using sigaction = sigaction_without_restorer;

}  // namespace kernel

// `ecall`: number in a7, arguments in a0 to a5, the result in a0, -4095 to
// -1 being a negated errno; every other register is preserved. The kernel
// reads and writes memory the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0");
    asm volatile("ecall" : "=r"(a0_) : "r"(a7_) : "memory");
    return a0_;
}

inline long system_call1(long number, long a1)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    asm volatile("ecall" : "+r"(a0_) : "r"(a7_) : "memory");
    return a0_;
}

inline long system_call2(long number, long a1, long a2)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    register long a1_ asm("a1") = a2;
    asm volatile("ecall" : "+r"(a0_) : "r"(a7_), "r"(a1_) : "memory");
    return a0_;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    register long a1_ asm("a1") = a2;
    register long a2_ asm("a2") = a3;
    asm volatile("ecall" : "+r"(a0_) : "r"(a7_), "r"(a1_), "r"(a2_) : "memory");
    return a0_;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    register long a1_ asm("a1") = a2;
    register long a2_ asm("a2") = a3;
    register long a3_ asm("a3") = a4;
    asm volatile("ecall" : "+r"(a0_) : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_) : "memory");
    return a0_;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    register long a1_ asm("a1") = a2;
    register long a2_ asm("a2") = a3;
    register long a3_ asm("a3") = a4;
    register long a4_ asm("a4") = a5;
    asm volatile("ecall" : "+r"(a0_) : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_), "r"(a4_) : "memory");
    return a0_;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long a7_ asm("a7") = number;
    register long a0_ asm("a0") = a1;
    register long a1_ asm("a1") = a2;
    register long a2_ asm("a2") = a3;
    register long a3_ asm("a3") = a4;
    register long a4_ asm("a4") = a5;
    register long a5_ asm("a5") = a6;
    asm volatile("ecall"
                 : "+r"(a0_)
                 : "r"(a7_), "r"(a1_), "r"(a2_), "r"(a3_), "r"(a4_), "r"(a5_)
                 : "memory");
    return a0_;
}

// RISC-V psABI process entry: sp at argc, aligned to 16 here as the psABI
// wants at every call. fp = 0 ends the frame chain; `call` sets ra, and the
// CFI says _start has no return address. Nothing here is linked against
// __global_pointer$, so gp needs no setting.
// clang-format off
#define ARCH_ENTRY_POINT         \
    ".text\n"                    \
    ".globl _start\n"            \
    ".type _start, @function\n"  \
    "_start:\n"                  \
    ".cfi_startproc\n"           \
    ".cfi_undefined ra\n"        \
    "li fp, 0\n"                 \
    "andi sp, sp, -16\n"         \
    "call start_program\n"       \
    "unimp\n"                    \
    ".cfi_endproc\n"             \
    ".size _start, . - _start\n"
// clang-format on
