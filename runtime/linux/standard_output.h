// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// The standard output stream: file descriptor 1 as the process inherited it,
// whatever it leads to. Nothing here opens, closes or reconfigures it.
// Where a stream goes: a file descriptor.
using stream = int;
inline constexpr stream standard_output = 1;
