// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/pause_for.h"

#include "runtime/windows/kernel32.h"

// Sleep takes milliseconds and cannot be refused; the time is rounded up,
// so that a pause is never none.
int pause_for(long nanoseconds)
{
    Sleep(static_cast<kernel32::dword>((nanoseconds + 999'999) / 1'000'000));
    return 0;
}
