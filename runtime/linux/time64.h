// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The sleeping calls where long is 32 bits, for every such architecture.
// There nanosleep, clock_nanosleep and ppoll take a timespec of two longs,
// whose seconds run out in 2038. Linux 5.1 added _time64 twins of the last
// two that take kernel::timespec; those are made first, and only where the
// kernel answers ENOSYS, being older, is the old call made, with the time
// narrowed and what is left of it widened back. The pauses are shorter than
// a second, so either call sleeps as long. nanosleep has no twin, and takes
// only the old timespec.
//
// Each call is here as the kernel has it, the old ones under the names of
// its entry points for them (sys_nanosleep_time32 and the rest), so that a
// caller that makes several, as pause_for does, can narrow the time and
// widen it back once for all of them rather than once for each.
#pragma once

namespace kernel {

// struct old_timespec32 (the kernel's include/vdso/time32.h): the old
// calls' time.
struct old_timespec {
    long tv_sec;
    long tv_nsec;
};

}  // namespace kernel

inline kernel::old_timespec narrowed(const kernel::timespec& time)
{
    return {static_cast<long>(time.tv_sec), static_cast<long>(time.tv_nsec)};
}

inline void widen(const kernel::old_timespec& time, kernel::timespec* wide)
{
    if (wide != nullptr) {
        *wide = {time.tv_sec, time.tv_nsec};
    }
}

// No signal mask is passed, so the kernel leaves the mask as it is. Each
// writes back what is left of the time.
inline int sys_ppoll_time64(kernel::pollfd* fds, unsigned long count, kernel::timespec* timeout)
{
    return static_cast<int>(system_call5(kernel::nr_ppoll_time64, reinterpret_cast<long>(fds),
                                         static_cast<long>(count), reinterpret_cast<long>(timeout),
                                         0, kernel::sigset_size));
}

inline int sys_ppoll_time32(kernel::pollfd* fds, unsigned long count, kernel::old_timespec* timeout)
{
    return static_cast<int>(system_call5(kernel::nr_ppoll, reinterpret_cast<long>(fds),
                                         static_cast<long>(count), reinterpret_cast<long>(timeout),
                                         0, kernel::sigset_size));
}

inline int sys_clock_nanosleep_time64(int clock, int flags, const kernel::timespec* duration,
                                      kernel::timespec* remaining)
{
    return static_cast<int>(system_call4(kernel::nr_clock_nanosleep_time64, clock, flags,
                                         reinterpret_cast<long>(duration),
                                         reinterpret_cast<long>(remaining)));
}

// Each sleep reads the duration before it sleeps, and writes what is left
// only when a signal cuts it short, so the two may be one timespec.
inline int sys_clock_nanosleep_time32(int clock, int flags, const kernel::old_timespec* duration,
                                      kernel::old_timespec* remaining)
{
    return static_cast<int>(system_call4(kernel::nr_clock_nanosleep, clock, flags,
                                         reinterpret_cast<long>(duration),
                                         reinterpret_cast<long>(remaining)));
}

inline int sys_nanosleep_time32(const kernel::old_timespec* duration,
                                kernel::old_timespec* remaining)
{
    return static_cast<int>(system_call2(kernel::nr_nanosleep, reinterpret_cast<long>(duration),
                                         reinterpret_cast<long>(remaining)));
}

// ppoll as it is where long is 64 bits: the twin, and the old call where
// the kernel has none.
inline int sys_ppoll(kernel::pollfd* fds, unsigned long count, kernel::timespec* timeout)
{
    int result = sys_ppoll_time64(fds, count, timeout);
    if (result == -kernel::enosys) {
        kernel::old_timespec old = timeout != nullptr ? narrowed(*timeout) : kernel::old_timespec{};
        result = sys_ppoll_time32(fds, count, timeout != nullptr ? &old : nullptr);
        widen(old, timeout);
    }
    return result;
}
