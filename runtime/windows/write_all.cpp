// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/write_all.h"

#include "runtime/pause_for.h"
#include "runtime/windows/kernel32.h"

namespace {

constexpr long first_pause_ns = 1'000'000;
constexpr long longest_pause_ns = 100'000'000;
// ERROR_INVALID_HANDLE, for a standard output the process was not given.
constexpr int error_invalid_handle = 6;

}  // namespace

// A blocking handle's WriteFile waits until it has taken everything, or
// fails. A pipe in PIPE_NOWAIT mode takes what fits, or reports success
// having taken nothing: that is waited for, with pauses growing to a tenth
// of a second, since such a pipe has no event to wait on. A failure (the
// reader of a pipe gone, a handle that is not one) is given back, negated:
// Windows sends no signal for it, and an exception would end the process
// as a crash does.
write_result write_all(stream device, const char* data, unsigned long size)
{
    const kernel32::handle out = GetStdHandle(device);
    if (out == nullptr || out == kernel32::invalid_handle_value) {
        return {0, -error_invalid_handle};
    }
    unsigned long written = 0;
    long pause_ns = first_pause_ns;
    while (written < size) {
        kernel32::dword taken = 0;
        if (WriteFile(out, data + written, size - written, &taken, nullptr) == 0) {
            return {written, -static_cast<int>(GetLastError())};
        }
        if (taken > 0) {
            written += taken;
            pause_ns = first_pause_ns;
            continue;
        }
        pause_for(pause_ns);
        pause_ns = pause_ns * 2 < longest_pause_ns ? pause_ns * 2 : longest_pause_ns;
    }
    return {written, 0};
}
