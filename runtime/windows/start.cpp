// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Process start-up: the entry point the loader calls, in place of a C
// runtime's mainCRTStartup.
#include "runtime/windows/kernel32.h"

#define HELLO_STRINGIFY2(x) #x
#define HELLO_STRINGIFY(x) HELLO_STRINGIFY2(x)

// C++ forbids a program to call main, so start_program reaches it through
// its symbol, under another name: with the target's prefix (x86's '_').
int program_main() asm(HELLO_STRINGIFY(__USER_LABEL_PREFIX__) "main");

// GCC makes main call __main first, where a C runtime runs constructors;
// the link refuses any, so there is nothing to run.
extern "C" void __main()
{
}

// The loader calls the entry point as a function, with the stack aligned
// as after any call, so it can be C++ from the first instruction. Its
// symbol is start_program on both processors, where x86's would otherwise
// take the '_', so the link names one entry for both.
extern "C" [[noreturn, gnu::used]] void start_program() asm("start_program");
extern "C" void start_program()
{
    ExitProcess(static_cast<unsigned int>(program_main()));
}
