// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/println.h"
#include "runtime/standard_output.h"

int main()
{
    // The outcome is ignored on purpose: callers rely on status 0 whatever
    // became of the line (a broken pipe never returns here).
    println(standard_output, "Hello, world!");
    return 0;
}
