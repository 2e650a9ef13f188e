// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The least a program on the start-up can do: as little stack as any, so
// that whatever stops it is the kernel's doing, not its own.
int main()
{
    return 0;
}
