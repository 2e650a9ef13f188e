// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The compiler may emit calls to memset for fills it does not inline, and
// nothing else provides one here.
extern "C" void* memset(void* destination, int value, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(destination);
    for (unsigned long i = 0; i < size; ++i) {
        to[i] = static_cast<unsigned char>(value);
    }
    return destination;
}
