// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include <iostream>

int main()
{
    std::cout << "Hello, world!\n";
}
