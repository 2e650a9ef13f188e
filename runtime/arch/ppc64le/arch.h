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
#include "runtime/linux/kernel.h"

namespace kernel {

// powerpc's kernel has SA_RESTORER.
using sigaction = sigaction_with_restorer;

}  // namespace kernel

#include "runtime/arch/powerpc_system_call.h"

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
