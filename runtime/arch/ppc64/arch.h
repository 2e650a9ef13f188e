// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// 64-bit big-endian POWER (ELFv1): the system-call instruction, the entry
// point, and the kernel's numbers and structures that differ between
// architectures.
#pragma once

#if !defined(__powerpc64__) || !defined(__BIG_ENDIAN__) || _CALL_ELF != 1
#error "runtime/arch/ppc64 is for 64-bit big-endian ELFv1 POWER compilers only"
#endif

#include "runtime/arch/generic_numbers.h"
#include "runtime/linux/kernel.h"

namespace kernel {

// powerpc's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

#include "runtime/arch/powerpc_system_call.h"

// ELFv1 process entry: the ELF header's entry is not code but _start's
// function descriptor, three doublewords in .opd: the code's address, the
// TOC pointer and an environment word C does not use. The kernel loads r2
// from the second and jumps to the first, with r1 at argc. start_program
// shares the TOC, so a direct bl reaches it with r2 already right; the nop
// after it is the slot the ABI leaves for the linker to restore r2 in,
// were the call to leave the TOC. r1 is aligned to 16, as the ABI wants,
// and given the ABI's minimal 112-byte frame below argc: the 48-byte
// header, whose back chain 0 ends the chain and whose LR save doubleword
// start_program's prologue may write, and the 64-byte parameter save area
// a callee may store its register arguments in, rather than argv. bl sets
// lr, and the CFI says _start has no return address.
// clang-format off
#define ARCH_ENTRY_POINT                      \
    ".pushsection .opd, \"aw\"\n"             \
    ".p2align 3\n"                            \
    ".globl _start\n"                         \
    ".type _start, @function\n"               \
    "_start:\n"                               \
    ".quad .L_start, .TOC.@tocbase, 0\n"      \
    ".size _start, 24\n"                      \
    ".popsection\n"                           \
    ".text\n"                                 \
    ".L_start:\n"                             \
    ".cfi_startproc\n"                        \
    ".cfi_undefined lr\n"                     \
    "clrrdi 1, 1, 4\n"                        \
    "li 0, 0\n"                               \
    "stdu 0, -112(1)\n"                       \
    "bl start_program\n"                      \
    "nop\n"                                   \
    "trap\n"                                  \
    ".cfi_endproc\n"
// clang-format on
