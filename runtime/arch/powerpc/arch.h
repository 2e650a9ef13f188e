// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 32-bit PowerPC, SysV ABI, big-endian: the system-call instruction, the
// entry point, and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__powerpc__) || defined(__powerpc64__) || !defined(__BIG_ENDIAN__)
#error "runtime/arch/powerpc is for 32-bit big-endian PowerPC compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/kernel.h"

namespace kernel {

// PowerPC's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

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

// At -Os GCC saves and restores the callee-saved registers r14 to r31 of
// a large frame by calls to out-of-line routines, as the SysV ABI's
// supplement for 32-bit PowerPC names them; 64-bit PowerPC's linker makes
// its own, 32-bit's takes them from libgcc, which is not linked here. So
// they are defined here, each a chain of entry points, one per first
// register, falling through to r31 (r11 points just past the save area,
// at the back chain word of the frame; the _x forms then restore lr from
// the word after it, pop the frame into r1 and return to the caller's
// caller). Each chain has a section of its own, which garbage collection
// keeps only where a function calls into it.
// clang-format off
#define ARCH_SAVE_RESTORE                                               \
    ".pushsection .text._savegpr,\"ax\",@progbits\n"                    \
    ".irp n,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n"    \
    ".globl _savegpr_\\n\n.hidden _savegpr_\\n\n"                      \
    ".type _savegpr_\\n, @function\n"                                   \
    "_savegpr_\\n: stw \\n, (\\n - 32) * 4(11)\n"                      \
    ".endr\n"                                                          \
    "blr\n"                                                            \
    ".popsection\n"                                                    \
    ".pushsection .text._restgpr,\"ax\",@progbits\n"                    \
    ".irp n,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n"    \
    ".globl _restgpr_\\n\n.hidden _restgpr_\\n\n"                      \
    ".type _restgpr_\\n, @function\n"                                   \
    "_restgpr_\\n: lwz \\n, (\\n - 32) * 4(11)\n"                      \
    ".endr\n"                                                          \
    "blr\n"                                                            \
    ".popsection\n"                                                    \
    ".pushsection .text._restgpr_x,\"ax\",@progbits\n"                  \
    ".irp n,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n"    \
    ".globl _restgpr_\\n\\()_x\n.hidden _restgpr_\\n\\()_x\n"          \
    ".type _restgpr_\\n\\()_x, @function\n"                             \
    "_restgpr_\\n\\()_x: lwz \\n, (\\n - 32) * 4(11)\n"                \
    ".endr\n"                                                          \
    "lwz 0, 4(11)\n"                                                   \
    "mtlr 0\n"                                                         \
    "mr 1, 11\n"                                                       \
    "blr\n"                                                            \
    ".popsection\n"
// clang-format on

// SysV process entry: r1 at argc; no other register is defined. r1 is
// aligned to 16, as the ABI wants, and given the minimal 16-byte frame below
// argc, whose back chain 0 ends the chain and whose LR save word
// start_program's prologue may write, rather than argv[0]. The executable
// lies at its link-time address, so bl reaches start_program directly; it
// sets lr, and the CFI says _start has no return address.
// clang-format off
#define ARCH_ENTRY_POINT                      \
    ".text\n"                                 \
    ".globl _start\n"                         \
    ".type _start, @function\n"               \
    "_start:\n"                               \
    ".cfi_startproc\n"                        \
    ".cfi_undefined lr\n"                     \
    "clrrwi 1, 1, 4\n"                        \
    "li 0, 0\n"                               \
    "stwu 0, -16(1)\n"                        \
    "bl start_program\n"                      \
    "trap\n"                                  \
    ".cfi_endproc\n"                          \
    ".size _start, . - _start\n"                \
    ARCH_SAVE_RESTORE
// clang-format on
