# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The floor of hello's own kind: the same two calls as floor.S, in an ET_DYN
# that the kernel places at a random address. ld gives every PIE a .dynamic
# section, which the kernel never reads, so the file is written out here
# whole instead, ELF header first, and floor_pie.ld copies these bytes into
# it as they stand. Offsets are addresses: the one segment starts at file
# offset 0 and address 0.
    .text
elf_header:
    # The ELF header, laid out as the gABI's Elf64_Ehdr: x86-64, 64-bit,
    # little-endian, System V; no section headers.
    .byte 0x7f, 'E', 'L', 'F', 2, 1, 1, 0
    .zero 8
    .short 3                        # e_type: ET_DYN
    .short 62                       # e_machine: EM_X86_64
    .long 1                         # e_version
    .quad _start - elf_header       # e_entry
    .quad program_headers - elf_header  # e_phoff
    .quad 0                         # e_shoff
    .long 0                         # e_flags
    .short program_headers - elf_header  # e_ehsize
    .short stack_header - program_headers  # e_phentsize
    .short (code - program_headers) / (stack_header - program_headers)  # e_phnum
    .short 0, 0, 0                  # e_shentsize, e_shnum, e_shstrndx

program_headers:
    # Elf64_Phdr: the whole file, read and execute, aligned to the page.
    .long 1                         # p_type: PT_LOAD
    .long 5                         # p_flags: PF_R | PF_X
    .quad 0, 0, 0                   # p_offset, p_vaddr, p_paddr
    .quad end - elf_header          # p_filesz
    .quad end - elf_header          # p_memsz
    .quad 0x1000                    # p_align
stack_header:
    # Without it the kernel's default for the stack is taken; floor.S and
    # hello both ask for one that does not execute.
    .long 0x6474e551                # p_type: PT_GNU_STACK
    .long 6                         # p_flags: PF_R | PF_W
    .quad 0, 0, 0, 0, 0             # p_offset, p_vaddr, p_paddr, p_filesz, p_memsz
    .quad 16                        # p_align

code:
    .globl _start
_start:
#include "write_line_and_exit.inc"

line:
    .ascii "Hello, world!\n"
end:

    .section .note.GNU-stack, "", @progbits
