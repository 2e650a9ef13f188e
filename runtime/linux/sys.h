// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Typed wrappers for the system calls this program makes. Each returns the
// kernel's raw result: a negated errno on failure, never a C-library -1.
// Each passes exactly the arguments its call takes, as register-wide
// integers: long is as wide as a register on every Linux ABI here, 32-bit
// and 64-bit, and nothing here passes a 64-bit value, which a 32-bit ABI
// would split across two registers.
#pragma once

// The build's own architecture's, runtime/arch/<processor>/arch.h: CMake
// puts that one directory, and no other, on the include path.
#include "arch.h"
#include "runtime/linux/system_call_numbers.h"

inline long sys_write(int fd, const void* data, unsigned long size)
{
    return system_call3(kernel::nr_write, fd, reinterpret_cast<long>(data),
                        static_cast<long>(size));
}

inline int sys_fcntl(int fd, int command, long argument)
{
    return static_cast<int>(system_call3(kernel::nr_fcntl, fd, command, argument));
}

#if __SIZEOF_LONG__ == 4
#include "runtime/linux/time64.h"
#else
// Where long is 64 bits nanosleep, clock_nanosleep and ppoll take
// __kernel_timespec, kernel::timespec. No signal mask is passed to ppoll,
// so the kernel leaves the mask as it is.
inline int sys_ppoll(kernel::pollfd* fds, unsigned long count, kernel::timespec* timeout)
{
    return static_cast<int>(system_call5(kernel::nr_ppoll, reinterpret_cast<long>(fds),
                                         static_cast<long>(count), reinterpret_cast<long>(timeout),
                                         0, kernel::sigset_size));
}

inline int sys_nanosleep(const kernel::timespec* duration, kernel::timespec* remaining)
{
    return static_cast<int>(system_call2(kernel::nr_nanosleep, reinterpret_cast<long>(duration),
                                         reinterpret_cast<long>(remaining)));
}

inline int sys_clock_nanosleep(int clock, int flags, const kernel::timespec* duration,
                               kernel::timespec* remaining)
{
    return static_cast<int>(system_call4(kernel::nr_clock_nanosleep, clock, flags,
                                         reinterpret_cast<long>(duration),
                                         reinterpret_cast<long>(remaining)));
}
#endif

inline int sys_rt_sigaction(int signal, const kernel::sigaction* action,
                            kernel::sigaction* old_action)
{
#ifdef ARCH_RT_SIGACTION_TAKES_RESTORER
    return static_cast<int>(
        system_call5(kernel::nr_rt_sigaction, signal, reinterpret_cast<long>(action),
                     reinterpret_cast<long>(old_action), 0, kernel::sigset_size));
#else
    return static_cast<int>(system_call4(kernel::nr_rt_sigaction, signal,
                                         reinterpret_cast<long>(action),
                                         reinterpret_cast<long>(old_action), kernel::sigset_size));
#endif
}

inline int sys_rt_sigprocmask(int how, const kernel::sigset_t* set, kernel::sigset_t* old_set)
{
    return static_cast<int>(system_call4(kernel::nr_rt_sigprocmask, how,
                                         reinterpret_cast<long>(set),
                                         reinterpret_cast<long>(old_set), kernel::sigset_size));
}

inline int sys_getrusage(int who, kernel::rusage* usage)
{
    return static_cast<int>(system_call2(kernel::nr_getrusage, who, reinterpret_cast<long>(usage)));
}

inline int sys_getpid()
{
    return static_cast<int>(system_call0(kernel::nr_getpid));
}

inline int sys_gettid()
{
    return static_cast<int>(system_call0(kernel::nr_gettid));
}

inline int sys_tgkill(int process, int thread, int signal)
{
    return static_cast<int>(system_call3(kernel::nr_tgkill, process, thread, signal));
}

[[noreturn]] inline void sys_exit_group(int status)
{
    system_call1(kernel::nr_exit_group, status);
    __builtin_unreachable();
}
