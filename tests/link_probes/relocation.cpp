// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Linked on the start-up, this must fail to link: the pointer's stored
// value depends on where the kernel maps the program, and no loader would
// fix it up.
const char* volatile text = "x";

int main()
{
    return *text;
}
