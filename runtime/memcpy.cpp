// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The compiler may emit calls to memcpy for copies it does not inline, and
// nothing else provides one here.
extern "C" void* memcpy(void* destination, const void* source, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    for (unsigned long i = 0; i < size; ++i) {
        to[i] = from[i];
    }
    return destination;
}
