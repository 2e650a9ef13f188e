// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Where an architecture's arch.h writes the system call once, with all six
// arguments in their registers, the calls of fewer are that one with the
// rest zero: the kernel reads only the registers its call takes, so the
// zeros cost an instruction each and change nothing. arch.h includes this
// after its system_call6.
#pragma once

inline long system_call0(long number)
{
    return system_call6(number, 0, 0, 0, 0, 0, 0);
}
inline long system_call1(long number, long a1)
{
    return system_call6(number, a1, 0, 0, 0, 0, 0);
}
inline long system_call2(long number, long a1, long a2)
{
    return system_call6(number, a1, a2, 0, 0, 0, 0);
}
inline long system_call3(long number, long a1, long a2, long a3)
{
    return system_call6(number, a1, a2, a3, 0, 0, 0);
}
inline long system_call4(long number, long a1, long a2, long a3, long a4)
{
    return system_call6(number, a1, a2, a3, a4, 0, 0);
}
inline long system_call5(long number, long a1, long a2, long a3, long a4, long a5)
{
    return system_call6(number, a1, a2, a3, a4, a5, 0);
}
