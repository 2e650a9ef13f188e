// SPDX-License-Identifier: MIT
#include "runtime/println.h"

int main()
{
    println(standard_output, "Hello, world!");
    return 0;
}
