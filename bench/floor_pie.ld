/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The hello developers */
/* The file is floor_pie.S's .text, byte for byte, from address 0: that
   section holds its own ELF header. Anything else an assembler or a
   packager's flags add, notes and the like, is left out. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
SECTIONS
{
    . = 0;
    .text : { *(.text) }
    /DISCARD/ : { *(*) }
}
