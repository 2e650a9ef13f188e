// SPDX-License-Identifier: MIT
// Process start-up: the entry point the kernel jumps to, in place of a C
// library's crt1.
#include "runtime/sys.h"

// C++ gives main no callable name, so it is reached through its symbol.
int program_main() asm("main");

extern "C" [[noreturn, gnu::used]] void start_program()
{
    // Static constructors would sit in .init_array; the link refuses any,
    // so there is nothing to run before main.
    sys_exit_group(program_main());
}

// _start: the few instructions that make a C++ call possible on this
// architecture, then start_program.
//
// Above the stack pointer the kernel leaves the argument block: argc, the
// argv and envp arrays with their nulls, and the auxiliary vector, whose 17
// entries that every exec writes make it 296 bytes at the least. Nothing
// here reads it, so the stack starts 256 bytes up, inside it: a call chain
// that fits there runs on memory that is mapped already, however little a
// stack limit leaves below.
asm(ARCH_ENTRY_POINT);
