// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The compiler may emit calls to memmove for overlapping copies, and nothing
// else provides one here.
extern "C" void* memmove(void* destination, const void* source, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (unsigned long i = 0; i < size; ++i) {
            to[i] = from[i];
        }
    } else {
        for (unsigned long i = size; i > 0; --i) {
            to[i - 1] = from[i - 1];
        }
    }
    return destination;
}
