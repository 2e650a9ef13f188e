// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// i386: the system-call instruction, the entry point, and the kernel's
// numbers and structures that differ between architectures.
#pragma once

#if !defined(__i386__)
#error "runtime/arch/i386 is for i386 compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// The kernel's x86 signal code has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `int $0x80`: number in eax, arguments in ebx, ecx, edx, esi, edi and ebp,
// the result in eax, -4095 to -1 being a negated errno; every other
// register is preserved. The kernel reads and writes memory the arguments
// point to, hence the "memory" clobber. ebx is taken as an operand: GCC
// and clang give it up even where it holds the GOT pointer (-fPIE), saving
// and restoring it around the asm themselves.
inline long system_call0(long number)
{
    long result = number;
    asm volatile("int $0x80" : "+a"(result) : : "memory");
    return result;
}

inline long system_call1(long number, long a1)
{
    long result = number;
    asm volatile("int $0x80" : "+a"(result) : "b"(a1) : "memory");
    return result;
}

inline long system_call2(long number, long a1, long a2)
{
    long result = number;
    asm volatile("int $0x80" : "+a"(result) : "b"(a1), "c"(a2) : "memory");
    return result;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    long result = number;
    asm volatile("int $0x80" : "+a"(result) : "b"(a1), "c"(a2), "d"(a3) : "memory");
    return result;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    long result = number;
    asm volatile("int $0x80" : "+a"(result) : "b"(a1), "c"(a2), "d"(a3), "S"(a4) : "memory");
    return result;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    long result = number;
    asm volatile("int $0x80"
                 : "+a"(result)
                 : "b"(a1), "c"(a2), "d"(a3), "S"(a4), "D"(a5)
                 : "memory");
    return result;
}

// ebp cannot be an operand where it is the frame pointer
// (-fno-omit-frame-pointer), and the other six registers are taken, so the
// number and the sixth argument come from memory eax points to, and ebp is
// saved on the stack around the call. Between the push and the pop the
// call frame information does not say where ebp went; only a debugger that
// stops the program inside this call would see it.
inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    const long number_and_a6[2] = {number, a6};
    long result = 0;
    asm volatile("push %%ebp\n\t"
                 "mov 4(%%eax), %%ebp\n\t"
                 "mov (%%eax), %%eax\n\t"
                 "int $0x80\n\t"
                 "pop %%ebp"
                 : "=a"(result)
                 : "a"(number_and_a6), "b"(a1), "c"(a2), "d"(a3), "S"(a4), "D"(a5)
                 : "memory");
    return result;
}

// i386 psABI process entry: no return address, esp at argc. esp is aligned
// to 16 so that it is 12 mod 16 at start_program's first instruction, as
// after any call; ebp = 0 marks the deepest frame, and the undefined return
// address tells unwinders that none lies beyond. The call is PC-relative:
// start_program is hidden, and reaching it needs no GOT pointer.
// clang-format off
#define ARCH_ENTRY_POINT         \
    ".text\n"                    \
    ".globl _start\n"            \
    ".type _start, @function\n"  \
    "_start:\n"                  \
    ".cfi_startproc\n"           \
    ".cfi_undefined eip\n"       \
    "xor %ebp, %ebp\n"           \
    "and $-16, %esp\n"           \
    "call start_program\n"       \
    "hlt\n"                      \
    ".cfi_endproc\n"             \
    ".size _start, . - _start\n"
// clang-format on
