// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// s390x (z/Architecture, big-endian): the system-call instruction, the entry
// point, and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__s390x__)
#error "runtime/arch/s390x is for s390x compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// s390's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `svc 0`: number in r1, arguments in r2 to r7, the result in r2, -4095 to
// -1 being a negated errno; every other register is preserved. The kernel
// reads and writes memory the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2");
    asm volatile("svc 0" : "=r"(r2) : "r"(r1) : "memory");
    return r2;
}

inline long system_call1(long number, long a1)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1) : "memory");
    return r2;
}

inline long system_call2(long number, long a1, long a2)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    register long r3 asm("r3") = a2;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3) : "memory");
    return r2;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    register long r3 asm("r3") = a2;
    register long r4 asm("r4") = a3;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4) : "memory");
    return r2;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    register long r3 asm("r3") = a2;
    register long r4 asm("r4") = a3;
    register long r5 asm("r5") = a4;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4), "r"(r5) : "memory");
    return r2;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    register long r3 asm("r3") = a2;
    register long r4 asm("r4") = a3;
    register long r5 asm("r5") = a4;
    register long r6 asm("r6") = a5;
    asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4), "r"(r5), "r"(r6) : "memory");
    return r2;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long r1 asm("r1") = number;
    register long r2 asm("r2") = a1;
    register long r3 asm("r3") = a2;
    register long r4 asm("r4") = a3;
    register long r5 asm("r5") = a4;
    register long r6 asm("r6") = a5;
    register long r7 asm("r7") = a6;
    asm volatile("svc 0"
                 : "+r"(r2)
                 : "r"(r1), "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
                 : "memory");
    return r2;
}

// s390x ELF ABI process entry: r15 at argc, aligned here to the 8 bytes
// the ABI wants. Every caller provides its callee a 160-byte register save
// area at its stack pointer, here below argc; the back chain at its base is
// 0, ending the chain. brasl sets r14, and the CFI says _start has no
// return address.
// clang-format off
#define ARCH_ENTRY_POINT          \
    ".text\n"                     \
    ".globl _start\n"             \
    ".type _start, @function\n"   \
    "_start:\n"                   \
    ".cfi_startproc\n"            \
    ".cfi_undefined %r14\n"       \
    "nill %r15, 0xfff8\n"         \
    "aghi %r15, -160\n"           \
    "xc 0(8, %r15), 0(%r15)\n"    \
    "brasl %r14, start_program\n" \
    ".word 0\n"                   \
    ".cfi_endproc\n"              \
    ".size _start, . - _start\n"
// clang-format on
