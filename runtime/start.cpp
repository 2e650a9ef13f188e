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

// x86-64 System V process entry: the kernel jumps here with no return
// address and rsp pointing at argc, which this program never reads. A
// zeroed rbp marks the outermost frame for debuggers and unwinders; the
// stack is aligned to 16 bytes before the call, as every call site must.
extern "C" [[noreturn, gnu::naked]] void _start()
{
    asm("xor %ebp, %ebp\n\t"
        "and $-16, %rsp\n\t"
        "call start_program\n\t"
        "hlt");
}
