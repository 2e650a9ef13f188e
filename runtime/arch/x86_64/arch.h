// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// x86-64: the system-call instruction, the entry point, and the kernel's
// numbers and structures that differ between architectures.
#pragma once

#if !defined(__x86_64__)
#error "runtime/arch/x86_64 is for x86-64 compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// The kernel's x86 signal code has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// `syscall`: number in rax, arguments in rdi, rsi, rdx, r10, r8 and r9, the
// result in rax, -4095 to -1 being a negated errno. The instruction itself
// overwrites rcx (return address) and r11 (saved rflags). The kernel reads
// and writes memory the arguments point to, hence the "memory" clobber.
inline long system_call0(long number)
{
    long result = number;
    asm volatile("syscall" : "+a"(result) : : "rcx", "r11", "memory");
    return result;
}

inline long system_call1(long number, long a1)
{
    long result = number;
    asm volatile("syscall" : "+a"(result) : "D"(a1) : "rcx", "r11", "memory");
    return result;
}

inline long system_call2(long number, long a1, long a2)
{
    long result = number;
    asm volatile("syscall" : "+a"(result) : "D"(a1), "S"(a2) : "rcx", "r11", "memory");
    return result;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    long result = number;
    asm volatile("syscall" : "+a"(result) : "D"(a1), "S"(a2), "d"(a3) : "rcx", "r11", "memory");
    return result;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long r10 asm("r10") = a4;
    long result = number;
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(a1), "S"(a2), "d"(a3), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long r10 asm("r10") = a4;
    register long r8 asm("r8") = a5;
    long result = number;
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(a1), "S"(a2), "d"(a3), "r"(r10), "r"(r8)
                 : "rcx", "r11", "memory");
    return result;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long r10 asm("r10") = a4;
    register long r8 asm("r8") = a5;
    register long r9 asm("r9") = a6;
    long result = number;
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(a1), "S"(a2), "d"(a3), "r"(r10), "r"(r8), "r"(r9)
                 : "rcx", "r11", "memory");
    return result;
}

// x86-64 psABI process entry: no return address, rsp at argc. rsp is
// aligned to 16 so that it is 8 mod 16 at start_program's first instruction,
// as after any call; rbp = 0 is the psABI's mark of the deepest frame, and
// the undefined return address tells unwinders that none lies beyond.
// clang-format off
#define ARCH_ENTRY_POINT         \
    ".text\n"                    \
    ".globl _start\n"            \
    ".type _start, @function\n"  \
    "_start:\n"                  \
    ".cfi_startproc\n"           \
    ".cfi_undefined rip\n"       \
    "xor %ebp, %ebp\n"           \
    "and $-16, %rsp\n"           \
    "call start_program\n"       \
    "hlt\n"                      \
    ".cfi_endproc\n"             \
    ".size _start, . - _start\n"
// clang-format on
