// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Read ahead of every source file that goes into the executable: the build
// gives it to the compiler with -include. The executable links no library
// and exports nothing, so nothing a declaration names can be defined
// anywhere else. Hidden, each is reached as one in the same file is,
// PC-relative (or TOC-relative), never through a GOT slot that would need a
// relocation no loader applies.
#pragma once
#pragma GCC visibility push(hidden)
