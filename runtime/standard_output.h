// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// The standard output stream: file descriptor 1 as the process inherited it,
// whatever it leads to. Nothing here opens, closes or reconfigures it.
inline constexpr int standard_output = 1;
