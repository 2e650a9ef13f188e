// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The system call of every PowerPC Linux ABI here, 32-bit and 64-bit alike
// (ppc64le's, ppc64's and powerpc's arch.h include it): registers are as
// wide as long in each.
#pragma once

// `sc`: number in r0, arguments in r3 to r8, the result in r3. A failure
// sets cr0's summary-overflow bit and leaves a positive errno in r3, which
// is negated here so that callers see the same -errno as everywhere else.
// r0 and r4 to r12, cr0, ctr and xer are the SysV ABI's volatile
// registers, which the call may change, as a function call may (the
// kernel's Documentation/arch/powerpc/syscall64-abi.rst, whose rules its
// 32-bit calls keep too): those that carry an argument are outputs too,
// the rest clobbers. No test here can catch a name missing from that list:
// qemu-user, which runs the tests, returns from `sc` with cr0, r8 to r12,
// ctr and xer as they were, and a kernel changes them only when it happens
// to. The kernel reads and writes memory the arguments point to, hence the
// "memory" clobber.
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
