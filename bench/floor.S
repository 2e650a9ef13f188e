# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The least a program can do to print the line: write(1, line, 14), then
# exit_group(0). No runtime, no stack use, one page of code.
    .globl _start
    .text
_start:
#include "write_line_and_exit.inc"

    .section .rodata
line:
    .ascii "Hello, world!\n"

    .section .note.GNU-stack, "", @progbits
