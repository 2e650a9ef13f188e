// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

#include "runtime/windows/kernel32.h"

// The standard output stream: the standard device GetStdHandle knows as
// STD_OUTPUT_HANDLE, whatever handle the process was given for it, looked up
// when it is written to. Nothing here opens, closes or reconfigures it.
using stream = kernel32::dword;
inline constexpr stream standard_output = kernel32::std_output_handle;
