// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Linked on the start-up, this must fail to link: nothing would run the
// constructor, and main would see `touched` still 0.
volatile int touched = 0;

struct toucher {
    toucher()
    {
        touched = 1;
    }
} at_start;

int main()
{
    return touched;
}
