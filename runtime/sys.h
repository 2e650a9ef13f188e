// SPDX-License-Identifier: MIT
// Typed wrappers for the system calls this program makes. Each returns the
// kernel's raw result: a negated errno on failure, never a C-library -1.
#pragma once

#include "runtime/kernel.h"
#include "runtime/syscall.h"

// Casts typed arguments to the longs that the syscallN helpers load into registers, and hands the
// result back with no retry and no errno variable. Callers test for negated constants, as
// write_all does with -kernel::eintr, and carry on short writes themselves.
inline long sys_write(int fd, const void* data, unsigned long size)
{
    return syscall3(kernel::nr_write, fd, reinterpret_cast<long>(data), static_cast<long>(size));
}

inline int sys_poll(kernel::pollfd* fds, unsigned long count, int timeout_ms)
{
    return static_cast<int>(syscall3(kernel::nr_poll, reinterpret_cast<long>(fds),
                                     static_cast<long>(count), timeout_ms));
}

// Both pointers may name one timespec, as in sleep_by: the kernel reads duration first and writes
// remaining only when a signal interrupts the sleep.
inline int sys_nanosleep(const kernel::timespec* duration, kernel::timespec* remaining)
{
    return static_cast<int>(syscall2(kernel::nr_nanosleep, reinterpret_cast<long>(duration),
                                     reinterpret_cast<long>(remaining)));
}

inline int sys_rt_sigaction(int signal, const kernel::sigaction* action,
                            kernel::sigaction* old_action)
{
    // The kernel answers EINVAL unless the last argument equals the size of its own signal set.
    return static_cast<int>(syscall4(kernel::nr_rt_sigaction, signal,
                                     reinterpret_cast<long>(action),
                                     reinterpret_cast<long>(old_action), kernel::sigset_size));
}

inline int sys_rt_sigprocmask(int how, const kernel::sigset* set, kernel::sigset* old_set)
{
    return static_cast<int>(syscall4(kernel::nr_rt_sigprocmask, how, reinterpret_cast<long>(set),
                                     reinterpret_cast<long>(old_set), kernel::sigset_size));
}

inline int sys_getpid()
{
    return static_cast<int>(syscall0(kernel::nr_getpid));
}

inline int sys_gettid()
{
    return static_cast<int>(syscall0(kernel::nr_gettid));
}

// Naming the process as well keeps the signal from reaching a recycled thread id elsewhere.
inline int sys_tgkill(int process, int thread, int signal)
{
    return static_cast<int>(syscall3(kernel::nr_tgkill, process, thread, signal));
}

[[noreturn]] inline void sys_exit_group(int status)
{
    syscall1(kernel::nr_exit_group, status);
    // syscall1 looks like a call that returns, so this keeps the noreturn promise.
    __builtin_unreachable();
}
