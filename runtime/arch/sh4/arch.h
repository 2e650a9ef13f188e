// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// SuperH SH-4: the system-call instruction, the entry point, and the
// kernel's numbers and structures that differ between architectures.
#pragma once

#if !defined(__sh__) || !defined(__SH4__)
#error "runtime/arch/sh4 is for SH-4 compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// The kernel's SH signal code has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `trapa #0x1N`, N being the number of arguments: number in r3, arguments
// in r4 to r7, r0 and r1, the result in r0, -4095 to -1 being a negated
// errno; every other register is preserved but the T bit. The kernel reads
// and writes memory the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long r3 asm("r3") = number;
    register long r0 asm("r0");
    asm volatile("trapa #0x10" : "=z"(r0) : "r"(r3) : "memory", "t");
    return r0;
}

inline long system_call1(long number, long a1)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r0 asm("r0");
    asm volatile("trapa #0x11" : "=z"(r0) : "r"(r3), "r"(r4) : "memory", "t");
    return r0;
}

inline long system_call2(long number, long a1, long a2)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r5 asm("r5") = a2;
    register long r0 asm("r0");
    asm volatile("trapa #0x12" : "=z"(r0) : "r"(r3), "r"(r4), "r"(r5) : "memory", "t");
    return r0;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r5 asm("r5") = a2;
    register long r6 asm("r6") = a3;
    register long r0 asm("r0");
    asm volatile("trapa #0x13" : "=z"(r0) : "r"(r3), "r"(r4), "r"(r5), "r"(r6) : "memory", "t");
    return r0;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r5 asm("r5") = a2;
    register long r6 asm("r6") = a3;
    register long r7 asm("r7") = a4;
    register long r0 asm("r0");
    asm volatile("trapa #0x14"
                 : "=z"(r0)
                 : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
                 : "memory", "t");
    return r0;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r5 asm("r5") = a2;
    register long r6 asm("r6") = a3;
    register long r7 asm("r7") = a4;
    register long r0 asm("r0") = a5;
    asm volatile("trapa #0x15"
                 : "+z"(r0)
                 : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
                 : "memory", "t");
    return r0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long r3 asm("r3") = number;
    register long r4 asm("r4") = a1;
    register long r5 asm("r5") = a2;
    register long r6 asm("r6") = a3;
    register long r7 asm("r7") = a4;
    register long r0 asm("r0") = a5;
    register long r1 asm("r1") = a6;
    asm volatile("trapa #0x16"
                 : "+z"(r0)
                 : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7), "r"(r1)
                 : "memory", "t");
    return r0;
}

// SH process entry: r15, the stack pointer, at argc, 4-byte aligned as the
// SH ABI wants at a call; no other register is defined. r14, the frame
// pointer, is zeroed to end the frame chain. `bsrf` sets pr, the return
// address, and jumps by the register's offset from the instruction after
// its delay slot; the offset is a literal the linker fills, as start_program
// lies in a section of its own, out of `bsr`'s reach for the assembler. The
// CFI says _start has no return address (pr is DWARF register 17).
// start_program, compiled PIC, finds its GOT itself.
// clang-format off
#define ARCH_ENTRY_POINT                   \
    ".text\n"                              \
    ".globl _start\n"                      \
    ".type _start, @function\n"            \
    "_start:\n"                            \
    ".cfi_startproc\n"                     \
    ".cfi_undefined 17\n"                  \
    "mov #0, r14\n"                        \
    "mov #-4, r0\n"                        \
    "and r0, r15\n"                        \
    "mov.l 1f, r1\n"                       \
    "bsrf r1\n"                            \
    "nop\n"                                \
    "0:\n"                                 \
    ".align 2\n"                           \
    "1: .long start_program - 0b\n"        \
    ".cfi_endproc\n"                       \
    ".size _start, . - _start\n"
// clang-format on
