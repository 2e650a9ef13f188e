// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

#include "runtime/standard_output.h"

// What a write request achieved: the bytes the descriptor took, and 0 or the
// negated errno of the failure that stopped it.
struct write_result {
    unsigned long written;
    int error;
};

// Writes all of data as one request, carrying it on across interrupted and
// partial writes, and across would-block writes on a non-blocking
// descriptor; stops at the first other failure. A broken pipe ends the
// process by SIGPIPE, whatever the inherited disposition.
write_result write_all(stream fd, const char* data, unsigned long size);
