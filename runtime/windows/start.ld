/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The hello developers */
/* The whole layout of a Windows executable that starts at
   runtime/windows/start.cpp; GNU ld takes it in place of mingw-w64's
   default script, which makes room for a C runtime's sections. The file
   and section alignments stay the PE defaults (512 bytes in the file, a
   page in memory), which every Windows loader takes; what is saved is
   sections. Each costs the file a 512-byte block, so the constants go in
   the same section as the code, which is read-only as they are: code,
   constants, imports and, where the code holds absolute addresses (x86),
   the base relocations by which the loader moves the image, as ASLR
   does, and that is all. */
SECTIONS
{
    . = SIZEOF_HEADERS;
    . = ALIGN(__section_alignment__);
    /* Sorted by name, so that the layout does not follow the order in
       which the build tool hands the objects over. */
    .text __image_base__ + (__section_alignment__ < 0x1000 ? . : __section_alignment__) :
    {
        *(.text) *(SORT_BY_NAME(.text$*)) *(SORT_BY_NAME(.text.*))
        *(.rdata) *(SORT_BY_NAME(.rdata$*)) *(SORT_BY_NAME(.rdata.*))
    }
    /* Written by the loader as it binds the imports: the import directory,
       its terminator, the lookup and address tables, the names, in the
       order the PE format gives them. */
    .idata BLOCK(__section_alignment__) :
    {
        KEEP(SORT(*)(.idata$2))
        KEEP(SORT(*)(.idata$3))
        LONG(0); LONG(0); LONG(0); LONG(0); LONG(0);
        . = ALIGN(8);
        KEEP(SORT(*)(.idata$4))
        __IAT_start__ = .;
        SORT(*)(.idata$5)
        __IAT_end__ = .;
        KEEP(SORT(*)(.idata$6))
        KEEP(SORT(*)(.idata$7))
    }
    .data BLOCK(__section_alignment__) : { *(.data) *(.data$*) *(.data.*) *(.bss) *(.bss.*) *(COMMON) }
    .reloc BLOCK(__section_alignment__) : { *(.reloc) }
    /* Constructors, which a C runtime runs before main and nothing here
       would; thread-local storage and its callbacks, which the loader
       would set up and call from a directory only a C runtime's start-up
       code makes. Kept here to be refused below. */
    .ctors : { *(.ctors) *(.ctors.*) *(.dtors) *(.dtors.*) *(.CRT*) }
    .tls : { *(.tls) *(.tls$*) }
    /* The compiler's name and version, and what only a later link reads. */
    /DISCARD/ : { *(.rdata$zzz) *(.comment) *(.drectve) *(.note.GNU-stack) *(.gnu.lto_*) }
}
ASSERT(SIZEOF(.ctors) == 0, "static constructors would never run")
ASSERT(SIZEOF(.tls) == 0, "thread-local storage, which nothing sets up")
