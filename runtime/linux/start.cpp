// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Process start-up: the entry point the kernel jumps to, in place of a C
// library's crt1.
#include "runtime/linux/sys.h"

// C++ forbids a program to call main, so start_program reaches it through
// its symbol, under another name.
int program_main() asm("main");

extern "C" [[noreturn, gnu::used]] void start_program()
{
    // Static constructors would sit in .init_array; the link refuses any,
    // so there is nothing to run before main.
    sys_exit_group(program_main());
}

// _start: the few instructions that make a C++ call possible on this
// architecture, then start_program. Where the stack starts the kernel
// leaves the argument block: argc, the argv and envp arrays and the
// auxiliary vector, at and above the stack pointer where the stack grows
// down, below it on PA-RISC, where it grows up. It stays as the kernel
// wrote it, for debuggers, core dumps and anything that reads the
// auxiliary vector later; the stack runs on beyond it, aligned as the ABI
// wants.
asm(ARCH_ENTRY_POINT);
