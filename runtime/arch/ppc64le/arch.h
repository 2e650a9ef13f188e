// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 64-bit little-endian POWER (ELFv2): the system-call instruction, the entry
// point, and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__powerpc64__) || !defined(__LITTLE_ENDIAN__) || _CALL_ELF != 2
#error "runtime/arch/ppc64le is for 64-bit little-endian ELFv2 POWER compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/kernel.h"

namespace kernel {

// powerpc's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `sc`: number in r0, arguments in r3 to r8, the result in r3. A failure
// sets cr0's summary-overflow bit and leaves a positive errno in r3, which
// is negated here so that callers see the same -errno as everywhere else.
// r0 and r4 to r12, cr0, ctr and xer are the ELF ABI's volatile registers,
// which the kernel's Documentation/arch/powerpc/syscall64-abi.rst says the
// call may change, as a function call may: those that carry an argument
// are outputs too, the rest clobbers. No test here can catch a name
// missing from that list: qemu-user, which runs the ppc64el tests, returns
// from `sc` with cr0, r8 to r12, ctr and xer as they were, and a kernel
// changes them only when it happens to. The kernel reads and writes memory
// the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3");
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "=r"(r3)
                 :
                 : "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer",
                   "memory");
    return r3;
}

inline long system_call1(long number, long a1)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3)
                 :
                 : "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer",
                   "memory");
    return r3;
}

inline long system_call2(long number, long a1, long a2)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    register long r4 asm("r4") = a2;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3), "+r"(r4)
                 :
                 : "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer",
                   "memory");
    return r3;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    register long r4 asm("r4") = a2;
    register long r5 asm("r5") = a3;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5)
                 :
                 : "r6", "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
    return r3;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    register long r4 asm("r4") = a2;
    register long r5 asm("r5") = a3;
    register long r6 asm("r6") = a4;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6)
                 :
                 : "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
    return r3;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    register long r4 asm("r4") = a2;
    register long r5 asm("r5") = a3;
    register long r6 asm("r6") = a4;
    register long r7 asm("r7") = a5;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6), "+r"(r7)
                 :
                 : "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
    return r3;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long r0 asm("r0") = number;
    register long r3 asm("r3") = a1;
    register long r4 asm("r4") = a2;
    register long r5 asm("r5") = a3;
    register long r6 asm("r6") = a4;
    register long r7 asm("r7") = a5;
    register long r8 asm("r8") = a6;
    asm volatile("sc\n\t"
                 "bns+ 1f\n\t"
                 "neg %1, %1\n"
                 "1:"
                 : "+r"(r0), "+r"(r3), "+r"(r4), "+r"(r5), "+r"(r6), "+r"(r7), "+r"(r8)
                 :
                 : "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
    return r3;
}

// ELFv2 process entry: r1 at argc, r2 undefined. start_program is entered
// at its global entry point, through ctr with its own address in r12, from
// which the ELFv2 prologue computes its TOC pointer. r1 is aligned to 16 and
// given the ABI's minimal 32-byte frame below argc, whose back chain 0 ends
// the chain; bctrl sets lr, and the CFI says _start has no return address.
// clang-format off
#define ARCH_ENTRY_POINT                      \
    ".text\n"                                 \
    ".globl _start\n"                         \
    ".type _start, @function\n"               \
    "_start:\n"                               \
    ".cfi_startproc\n"                        \
    ".cfi_undefined lr\n"                     \
    "bcl 20, 31, 1f\n"                        \
    "1: mflr 12\n"                            \
    "addis 12, 12, (start_program - 1b)@ha\n" \
    "addi 12, 12, (start_program - 1b)@l\n"   \
    "mtctr 12\n"                              \
    "clrrdi 1, 1, 4\n"                        \
    "li 0, 0\n"                               \
    "stdu 0, -32(1)\n"                        \
    "bctrl\n"                                 \
    "trap\n"                                  \
    ".cfi_endproc\n"                          \
    ".size _start, . - _start\n"
// clang-format on
