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
#include "runtime/linux/kernel.h"

namespace kernel {

// PowerPC's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

#include "runtime/arch/powerpc_system_call.h"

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
