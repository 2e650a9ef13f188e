// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 32-bit Arm, EABI (Debian's armel and armhf alike): the system-call
// instruction, the entry point, and the kernel's numbers and structures
// that differ between architectures.
//
// The C++ code is in whichever state the compiler makes by default: Arm on
// armel (ARMv5TE), Thumb-2 on armhf (ARMv7). The entry point is always Arm
// state, which every processor either runs, and calls start_program in that
// function's own state.
#pragma once

#if !defined(__arm__) || !defined(__ARM_EABI__)
#error "runtime/arch/arm is for 32-bit Arm EABI compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// The kernel's Arm signal code has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

// EABI `svc #0`: number in r7, arguments in r0 to r5, the result in r0,
// -4095 to -1 being a negated errno; every other register is preserved. The
// kernel reads and writes memory the arguments point to, hence the "memory"
// clobber.
//
// In Thumb state r7 is the frame pointer wherever frames are kept (-O0,
// -fno-omit-frame-pointer), and then cannot be an operand; so there the
// number comes in any register, and r7 is kept in ip (r12, which AAPCS
// lets any call change) around the svc. Between the two moves the frame
// chain does not lead through r7; only a debugger that stops the program
// inside the call would see it. In Arm state the frame pointer is r11, and
// r7 is taken as an operand.
#if defined(__thumb__)
#define ARCH_SYSTEM_CALL(number, outputs, ...)                                                     \
    asm volatile("mov ip, r7\n\tmov r7, %[nr]\n\tsvc #0\n\tmov r7, ip"                             \
                 : outputs                                                                         \
                 : [nr] "r"(number)__VA_OPT__(, ) __VA_ARGS__                                      \
                 : "ip", "memory")
#define ARCH_NUMBER_REGISTER(number) const long r7 = number
#else
#define ARCH_SYSTEM_CALL(number, outputs, ...)                                                     \
    asm volatile("svc #0" : outputs : "r"(number)__VA_OPT__(, ) __VA_ARGS__ : "memory")
#define ARCH_NUMBER_REGISTER(number) register long r7 asm("r7") = number
#endif

inline long system_call0(long number)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0");
    ARCH_SYSTEM_CALL(r7, "=r"(r0));
    return r0;
}

inline long system_call1(long number, long a1)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    ARCH_SYSTEM_CALL(r7, "+r"(r0));
    return r0;
}

inline long system_call2(long number, long a1, long a2)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    register long r1 asm("r1") = a2;
    ARCH_SYSTEM_CALL(r7, "+r"(r0), "r"(r1));
    return r0;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    register long r1 asm("r1") = a2;
    register long r2 asm("r2") = a3;
    ARCH_SYSTEM_CALL(r7, "+r"(r0), "r"(r1), "r"(r2));
    return r0;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    register long r1 asm("r1") = a2;
    register long r2 asm("r2") = a3;
    register long r3 asm("r3") = a4;
    ARCH_SYSTEM_CALL(r7, "+r"(r0), "r"(r1), "r"(r2), "r"(r3));
    return r0;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    register long r1 asm("r1") = a2;
    register long r2 asm("r2") = a3;
    register long r3 asm("r3") = a4;
    register long r4 asm("r4") = a5;
    ARCH_SYSTEM_CALL(r7, "+r"(r0), "r"(r1), "r"(r2), "r"(r3), "r"(r4));
    return r0;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    ARCH_NUMBER_REGISTER(number);
    register long r0 asm("r0") = a1;
    register long r1 asm("r1") = a2;
    register long r2 asm("r2") = a3;
    register long r3 asm("r3") = a4;
    register long r4 asm("r4") = a5;
    register long r5 asm("r5") = a6;
    ARCH_SYSTEM_CALL(r7, "+r"(r0), "r"(r1), "r"(r2), "r"(r3), "r"(r4), "r"(r5));
    return r0;
}

#undef ARCH_SYSTEM_CALL
#undef ARCH_NUMBER_REGISTER

// Arm Linux process entry: sp at argc, in Arm state (the entry address is
// even). AAPCS wants sp 8-byte aligned at a public call, which a loader
// that runs the program itself need not leave. The frame pointer start_program
// pushes, r7 in Thumb state and r11 in Arm state, is zeroed to end the frame
// chain; bl or blx sets lr, and the CFI says _start has no return address.
// blx, the interworking call, enters a Thumb start_program in Thumb state;
// the assembler is left in the compiler's state, for the code after.
#if defined(__thumb__)
#define ARCH_START_FRAME_POINTER "r7"
#define ARCH_START_CALL "blx"
#define ARCH_COMPILER_STATE ".thumb\n"
#else
#define ARCH_START_FRAME_POINTER "r11"
#define ARCH_START_CALL "bl"
#define ARCH_COMPILER_STATE ".arm\n"
#endif
// EHABI: each unwind table entry of the builds that keep them, for
// debuggers, names its personality routine by an R_ARM_NONE reference, there
// only to make the link pull in the C++ runtime's unwinder, which would call
// it. Nothing here throws or unwinds, so nothing calls it; each is defined
// as answering _URC_FAILURE (9), in a section that garbage collection drops
// from the executable that ships, which has no tables.
// clang-format off
#define ARCH_UNWIND_PERSONALITY                                     \
    ".pushsection .text.__aeabi_unwind_cpp_pr,\"ax\",%progbits\n"   \
    ".arm\n"                                                         \
    ".globl __aeabi_unwind_cpp_pr0, __aeabi_unwind_cpp_pr1, __aeabi_unwind_cpp_pr2\n" \
    ".hidden __aeabi_unwind_cpp_pr0, __aeabi_unwind_cpp_pr1, __aeabi_unwind_cpp_pr2\n" \
    ".type __aeabi_unwind_cpp_pr0, %function\n"                     \
    ".type __aeabi_unwind_cpp_pr1, %function\n"                     \
    ".type __aeabi_unwind_cpp_pr2, %function\n"                     \
    "__aeabi_unwind_cpp_pr0:\n"                                      \
    "__aeabi_unwind_cpp_pr1:\n"                                      \
    "__aeabi_unwind_cpp_pr2:\n"                                      \
    "mov r0, #9\n"                                                   \
    "bx lr\n"                                                        \
    ".popsection\n"
// clang-format on
// clang-format off
#define ARCH_ENTRY_POINT                        \
    ".text\n"                                   \
    ".arm\n"                                    \
    ".globl _start\n"                           \
    ".type _start, %function\n"                 \
    "_start:\n"                                 \
    ".cfi_startproc\n"                          \
    ".cfi_undefined lr\n"                       \
    "mov " ARCH_START_FRAME_POINTER ", #0\n"    \
    "bic sp, sp, #7\n"                          \
    ARCH_START_CALL " start_program\n"          \
    "udf #0\n"                                  \
    ".cfi_endproc\n"                            \
    ".size _start, . - _start\n"               \
    ARCH_UNWIND_PERSONALITY                     \
    ARCH_COMPILER_STATE
// clang-format on
