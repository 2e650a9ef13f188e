# SPDX-License-Identifier: MIT
# The least a program can do to print the line: write(1, line, 14), then
# exit_group(0). No runtime, no stack use, one page of code.
    .globl _start
    .text
_start:
    mov $1, %eax
    mov $1, %edi
    lea line(%rip), %rsi
    mov $14, %edx
    syscall
    mov $231, %eax
    xor %edi, %edi
    syscall

    .section .rodata
line:
    .ascii "Hello, world!\n"

    .section .note.GNU-stack, "", @progbits
