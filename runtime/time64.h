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
#pragma once

namespace kernel {

// struct old_timespec32 (the kernel's include/vdso/time32.h): the old
// calls' time.
struct old_timespec {
    long tv_sec;
    long tv_nsec;
};

// Whether nanosleep takes kernel::timespec; here it does not.
inline constexpr bool nanosleep_takes_64_bit_time = false;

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

// No signal mask is passed, so the kernel leaves the mask as it is. The
// old call writes back what is left of the time, as the new one does.
inline int sys_ppoll(kernel::pollfd* fds, unsigned long count, kernel::timespec* timeout)
{
    int result = static_cast<int>(
        system_call5(kernel::nr_ppoll_time64, reinterpret_cast<long>(fds), static_cast<long>(count),
                     reinterpret_cast<long>(timeout), 0, kernel::sigset_size));
    if (result == -kernel::enosys) {
        kernel::old_timespec old = timeout != nullptr ? narrowed(*timeout) : kernel::old_timespec{};
        result = static_cast<int>(system_call5(
            kernel::nr_ppoll, reinterpret_cast<long>(fds), static_cast<long>(count),
            timeout != nullptr ? reinterpret_cast<long>(&old) : 0, 0, kernel::sigset_size));
        widen(old, timeout);
    }
    return result;
}

inline int sys_clock_nanosleep(int clock, int flags, const kernel::timespec* duration,
                               kernel::timespec* remaining)
{
    int result = static_cast<int>(system_call4(kernel::nr_clock_nanosleep_time64, clock, flags,
                                               reinterpret_cast<long>(duration),
                                               reinterpret_cast<long>(remaining)));
    if (result == -kernel::enosys) {
        const kernel::old_timespec old_duration = narrowed(*duration);
        kernel::old_timespec left = old_duration;
        result = static_cast<int>(system_call4(
            kernel::nr_clock_nanosleep, clock, flags, reinterpret_cast<long>(&old_duration),
            remaining != nullptr ? reinterpret_cast<long>(&left) : 0));
        if (result == -kernel::eintr) {
            widen(left, remaining);
        }
    }
    return result;
}

inline int sys_nanosleep(const kernel::timespec* duration, kernel::timespec* remaining)
{
    const kernel::old_timespec old_duration = narrowed(*duration);
    kernel::old_timespec left = old_duration;
    const int result =
        static_cast<int>(system_call2(kernel::nr_nanosleep, reinterpret_cast<long>(&old_duration),
                                      remaining != nullptr ? reinterpret_cast<long>(&left) : 0));
    if (result == -kernel::eintr) {
        widen(left, remaining);
    }
    return result;
}
