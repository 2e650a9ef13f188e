// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// A constant table such as the runtime might hold: defined, not static, in
// a file of its own, and read from another.
#pragma once

// What it holds, each file's own copy: an inline variable would be a weak
// (COMDAT) symbol, which 32-bit Arm's GCC reaches through a GOT slot even
// when hidden, weak data being allowed to resolve to address 0.
constexpr char probe_text[] = "table";
extern const char probe_table[sizeof probe_text];
