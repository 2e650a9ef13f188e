// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// A constant table such as the runtime might hold: defined, not static, in
// a file of its own, and read from another.
#pragma once

inline constexpr char probe_text[] = "table";
extern const char probe_table[sizeof probe_text];
