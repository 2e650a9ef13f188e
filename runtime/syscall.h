// SPDX-License-Identifier: MIT
// The x86-64 Linux system-call instruction, and nothing else.
#pragma once

// x86-64 Linux syscall convention: number in rax, arguments in rdi, rsi,
// rdx, r10, r8, r9; the result comes back in rax; the instruction itself
// clobbers rcx (return address) and r11 (saved rflags); the kernel may read
// the argument memory, hence the "memory" clobber. A result from -4095 to -1
// is a negated errno.

inline long syscall0(long number)
{
    long result = 0;
    asm volatile("syscall" : "=a"(result) : "a"(number) : "rcx", "r11", "memory");
    return result;
}

inline long syscall1(long number, long a1)
{
    long result = 0;
    asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a1) : "rcx", "r11", "memory");
    return result;
}

inline long syscall2(long number, long a1, long a2)
{
    long result = 0;
    asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a1), "S"(a2) : "rcx", "r11", "memory");
    return result;
}

inline long syscall3(long number, long a1, long a2, long a3)
{
    long result = 0;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a1), "S"(a2), "d"(a3)
                 : "rcx", "r11", "memory");
    return result;
}

inline long syscall4(long number, long a1, long a2, long a3, long a4)
{
    // No register constraint names r10, so the fourth argument is bound to it
    // by an explicit register variable.
    register long r10 asm("r10") = a4;
    long result = 0;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a1), "S"(a2), "d"(a3), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}
