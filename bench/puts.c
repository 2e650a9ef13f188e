// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include <stdio.h>

int main(void)
{
    puts("Hello, world!");
    return 0;
}
