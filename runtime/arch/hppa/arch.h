// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// PA-RISC, 32-bit, big-endian: the system-call instruction, the entry
// point, and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__hppa__) || defined(__LP64__)
#error "runtime/arch/hppa is for 32-bit PA-RISC compilers only"
#endif

namespace kernel {

// The numbers PA-RISC keeps from HP-UX where the others take asm-generic's
// (arch/parisc/include/uapi/asm: errno.h, fcntl.h); EAGAIN and SIG_UNBLOCK
// are asm-generic's, which its headers include. _NSIG is the kernel's own
// (arch/parisc/include/asm/signal.h), which its UAPI header does not give.
inline constexpr int eagain = 11;  // asm-generic/errno-base.h; also EWOULDBLOCK
inline constexpr int enosys = 251;
inline constexpr int o_nonblock = 0200000;
inline constexpr int sig_unblock = 1;  // asm-generic/signal-defs.h
inline constexpr int signal_count = 64;

}  // namespace kernel

#include "runtime/linux/kernel.h"

namespace kernel {

// PA-RISC's kernel has no SA_RESTORER: its signal trampoline is its own.
using sigaction = sigaction_without_restorer;

}  // namespace kernel

// `ble 0x100(%sr2, %r0)`, a branch into the kernel's gateway page: number
// in r20, arguments in r26 to r21, the result in r28, -4095 to -1 being a
// negated errno (arch/parisc/include/asm/syscall.h). The branch links
// through r31 (and sr0, which the compiler never allocates), to which the
// kernel returns; on its way back it restores r2, r19 to r27, r29 and r31
// from what it saved at entry, and uses r1 for the user's stack pointer and
// space (syscall_restore, arch/parisc/kernel/entry.S): r1 and r31 are the
// clobbers. The delay slot holds a nop, one of the instructions the kernel
// expects there when it backs r31 up to restart the call
// (check_syscallno_in_delay_branch, arch/parisc/kernel/signal.c). The
// kernel reads and writes memory the arguments point to, hence the
// "memory" clobber.
#define HELLO_HPPA_SYSTEM_CALL "ble 0x100(%%sr2, %%r0)\n\tnop"

inline long system_call0(long number)
{
    register long r20 asm("r20") = number;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL : "=r"(r28) : "r"(r20) : "r1", "r31", "memory");
    return r28;
}

inline long system_call1(long number, long a1)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL : "=r"(r28) : "r"(r20), "r"(r26) : "r1", "r31", "memory");
    return r28;
}

inline long system_call2(long number, long a1, long a2)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r25 asm("r25") = a2;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL
                 : "=r"(r28)
                 : "r"(r20), "r"(r26), "r"(r25)
                 : "r1", "r31", "memory");
    return r28;
}

inline long system_call3(long number, long a1, long a2, long a3)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r25 asm("r25") = a2;
    register long r24 asm("r24") = a3;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL
                 : "=r"(r28)
                 : "r"(r20), "r"(r26), "r"(r25), "r"(r24)
                 : "r1", "r31", "memory");
    return r28;
}

inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r25 asm("r25") = a2;
    register long r24 asm("r24") = a3;
    register long r23 asm("r23") = a4;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL
                 : "=r"(r28)
                 : "r"(r20), "r"(r26), "r"(r25), "r"(r24), "r"(r23)
                 : "r1", "r31", "memory");
    return r28;
}

inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r25 asm("r25") = a2;
    register long r24 asm("r24") = a3;
    register long r23 asm("r23") = a4;
    register long r22 asm("r22") = a5;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL
                 : "=r"(r28)
                 : "r"(r20), "r"(r26), "r"(r25), "r"(r24), "r"(r23), "r"(r22)
                 : "r1", "r31", "memory");
    return r28;
}

inline long system_call6(long number, long a1, long a2, long a3, long a4, long a5, long a6)
{
    register long r20 asm("r20") = number;
    register long r26 asm("r26") = a1;
    register long r25 asm("r25") = a2;
    register long r24 asm("r24") = a3;
    register long r23 asm("r23") = a4;
    register long r22 asm("r22") = a5;
    register long r21 asm("r21") = a6;
    register long r28 asm("r28");
    asm volatile(HELLO_HPPA_SYSTEM_CALL
                 : "=r"(r28)
                 : "r"(r20), "r"(r26), "r"(r25), "r"(r24), "r"(r23), "r"(r22), "r"(r21)
                 : "r1", "r31", "memory");
    return r28;
}
#undef HELLO_HPPA_SYSTEM_CALL

// PA-RISC process entry. The stack grows up: the argument block lies below
// the stack pointer, which the kernel sets to the block's end rounded up to
// 64 bytes, the alignment the stack keeps at every call (each frame is a
// multiple of 64 bytes); r25 holds argc and r24 argv, and no other register
// is defined (start_thread, arch/parisc/include/asm/processor.h). A called
// function stores its return pointer and arguments in the 64 bytes below
// its caller's stack pointer (the frame marker and the argument words),
// which _start makes for start_program above the block, keeping the stack
// pointer aligned. GCC's PIC code reaches its table of addresses (.got)
// from r19, the linkage table pointer; linking at a fixed address, ld
// rewrites each such access to be from dp (r27), the data pointer, which
// must then hold the value the linker computes and names $global$, loaded
// here as linked (its second half in the delay slot of the call, so before
// start_program runs). r19 is left as it is: nothing reads it. bl reaches
// start_program directly. The CFI says _start has no return pointer (rp,
// r2), and that its frame starts 64 bytes below the stack pointer it
// leaves, where the kernel left it.
// clang-format off
#define ARCH_ENTRY_POINT                          \
    ".text\n"                                     \
    ".globl _start\n"                             \
    ".type _start, @function\n"                   \
    "_start:\n"                                   \
    ".cfi_startproc\n"                            \
    ".cfi_undefined 2\n"                          \
    "ldo 64(%r30), %r30\n"                        \
    ".cfi_def_cfa_offset -64\n"                   \
    "ldil L'$global$, %r27\n"                     \
    "bl start_program, %r2\n"                     \
    "ldo R'$global$(%r27), %r27\n"                \
    "break 0, 0\n"                                \
    ".cfi_endproc\n"                              \
    ".size _start, . - _start\n"
// clang-format on
