// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// m68k (68020 and later): the system-call instruction, the entry point,
// and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__m68k__) || defined(__mcoldfire__)
#error "runtime/arch/m68k is for m68k compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// m68k's kernel keeps a restorer in its struct sigaction
// (__ARCH_HAS_SA_RESTORER, arch/m68k/include/asm/signal.h), though its
// UAPI headers name no SA_RESTORER flag.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `trap #0`: number in d0, arguments in d1 to d5 and a0, the result in d0,
// -4095 to -1 being a negated errno (arch/m68k/kernel/entry.S); every other
// register is preserved. The kernel reads and writes memory the arguments
// point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long d0 asm("d0") = number;
    asm volatile("trap #0" : "+d"(d0) : : "memory");
    return d0;
}

inline long system_call1(long number, long a1)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    asm volatile("trap #0" : "+d"(d0) : "d"(d1) : "memory");
    return d0;
}

inline long system_call2(long number, long a1, long a2)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    register long d2 asm("d2") = a2;
    asm volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2) : "memory");
    return d0;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    register long d2 asm("d2") = a2;
    register long d3 asm("d3") = a3;
    asm volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2), "d"(d3) : "memory");
    return d0;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    register long d2 asm("d2") = a2;
    register long d3 asm("d3") = a3;
    register long d4 asm("d4") = a4;
    asm volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2), "d"(d3), "d"(d4) : "memory");
    return d0;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    register long d2 asm("d2") = a2;
    register long d3 asm("d3") = a3;
    register long d4 asm("d4") = a4;
    register long d5 asm("d5") = a5;
    asm volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2), "d"(d3), "d"(d4), "d"(d5) : "memory");
    return d0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long d0 asm("d0") = number;
    register long d1 asm("d1") = a1;
    register long d2 asm("d2") = a2;
    register long d3 asm("d3") = a3;
    register long d4 asm("d4") = a4;
    register long d5 asm("d5") = a5;
    register long a0 asm("a0") = a6;
    asm volatile("trap #0"
                 : "+d"(d0)
                 : "d"(d1), "d"(d2), "d"(d3), "d"(d4), "d"(d5), "a"(a0)
                 : "memory");
    return d0;
}

// m68k process entry: sp at argc, 4-byte aligned, as the SVR4 m68k ABI
// wants at a call; no other register is defined. The call is PC-relative
// (bsr.l, 68020 and later), so nothing is relocated; a6, the frame
// pointer, is zeroed to end the frame chain. The CFI says _start has no
// return address (the pc column, DWARF register 24).
// clang-format off
#define ARCH_ENTRY_POINT                          \
    ".text\n"                                     \
    ".globl _start\n"                             \
    ".type _start, @function\n"                   \
    "_start:\n"                                   \
    ".cfi_startproc\n"                            \
    ".cfi_undefined 24\n"                         \
    "suba.l %a6, %a6\n"                           \
    "move.l %sp, %d0\n"                           \
    "and.l #-4, %d0\n"                            \
    "move.l %d0, %sp\n"                           \
    "bsr.l start_program\n"                       \
    "illegal\n"                                   \
    ".cfi_endproc\n"                              \
    ".size _start, . - _start\n"
// clang-format on
