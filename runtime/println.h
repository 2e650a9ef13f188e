// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Formatted line printing: texts as they stand, single blanks between them,
// a line feed at the end, handed to write_all as one write request.
#pragma once

#include "runtime/write_all.h"

// The operands are character arrays, so the longest line is known when this
// is compiled and the buffer always fits it; a text ends at its first NUL.
template <unsigned long... capacities>
write_result println(stream fd, const char (&... texts)[capacities])
{
    constexpr unsigned long count = sizeof...(texts);
    constexpr unsigned long blanks = count > 0 ? count - 1 : 0;
    char line[(capacities + ... + 0) + blanks + 1];
    unsigned long length = 0;

    bool first = true;
    [[maybe_unused]] auto append = [&](const char* text, unsigned long capacity) {
        if (!first) {
            line[length++] = ' ';
        }
        first = false;
        for (unsigned long i = 0; i < capacity && text[i] != '\0'; ++i) {
            line[length++] = text[i];
        }
    };
    (append(texts, capacities), ...);
    line[length++] = '\n';

    return write_all(fd, line, length);
}
