// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Linked on the start-up, this must fail to link: a writable global needs a
// writable segment, which the executable does not have.
int counter = 1;

int main()
{
    return --counter;
}
