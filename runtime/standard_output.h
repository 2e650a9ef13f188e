// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// The standard output stream of the system the compiler builds for, known by
// the compiler's own macros, each system's in a directory of its own; any
// other is refused here rather than guessed at.
#if defined(__linux__)
#include "runtime/linux/standard_output.h"
#elif defined(_WIN32)
#include "runtime/windows/standard_output.h"
#else
#error "the runtime is written for Linux and Windows alone (runtime/linux/, runtime/windows/)"
#endif
