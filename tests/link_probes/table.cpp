// SPDX-License-Identifier: MIT
// Compiled exactly as the runtime is, by the function that compiles it.
#include "tests/link_probes/table.h"

const char probe_table[sizeof probe_text] = "table";
