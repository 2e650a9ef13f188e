// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Compiled exactly as the runtime is, by the function that compiles it.
#include "tests/link_probes/table.h"

const char probe_table[sizeof probe_text] = "table";
