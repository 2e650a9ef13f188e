// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#pragma once

// The few KERNEL32.dll functions the runtime calls, declared as the Win32
// API documents them: WINAPI is __stdcall on x86 (the callee pops its
// arguments; the import library names each _Name@<bytes of arguments>) and
// the one calling convention of x64. Imported, so each call goes through
// the import address table the loader fills, and nothing else is linked.
namespace kernel32 {

using handle = void*;
using dword = unsigned long;

// GetStdHandle's standard devices, and the value it gives for a failure.
inline constexpr dword std_output_handle = static_cast<dword>(-11);
inline const handle invalid_handle_value = reinterpret_cast<handle>(-1);

}  // namespace kernel32

extern "C" {
__declspec(dllimport) kernel32::handle __stdcall GetStdHandle(kernel32::dword device);
__declspec(dllimport) int __stdcall WriteFile(kernel32::handle file, const void* data,
                                              kernel32::dword size, kernel32::dword* written,
                                              void* overlapped);
__declspec(dllimport) kernel32::dword __stdcall GetLastError();
__declspec(dllimport) void __stdcall Sleep(kernel32::dword milliseconds);
[[noreturn]] __declspec(dllimport) void __stdcall ExitProcess(unsigned int status);
}
