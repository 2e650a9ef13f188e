// SPDX-License-Identifier: MIT
// The few numbers and structures of the Linux x86-64 kernel ABI that this
// program speaks, as the kernel defines them (not as a C library does).
#pragma once

namespace kernel {

// System-call numbers, x86-64 table.
inline constexpr long nr_write = 1;
inline constexpr long nr_poll = 7;
inline constexpr long nr_rt_sigaction = 13;
inline constexpr long nr_rt_sigprocmask = 14;
inline constexpr long nr_nanosleep = 35;
inline constexpr long nr_getpid = 39;
inline constexpr long nr_gettid = 186;
inline constexpr long nr_exit_group = 231;
inline constexpr long nr_tgkill = 234;

// errno values; system calls return them negated.
inline constexpr int eintr = 4;
inline constexpr int eio = 5;
inline constexpr int eagain = 11;  // also EWOULDBLOCK
inline constexpr int epipe = 32;

inline constexpr int sigpipe = 13;

// poll(2): struct pollfd is { int fd; short events; short revents; }.
inline constexpr short pollout = 0x004;
struct pollfd {
    int fd;
    short events;
    short revents;
};

// nanosleep(2): struct timespec is { long tv_sec; long tv_nsec; }.
struct timespec {
    long seconds;
    long nanoseconds;
};

// rt_sigaction(2) takes the kernel's own struct sigaction, whose field order
// differs from the C library's, and a signal set of one 64-bit word, whose
// size is passed as the last argument.
using sigset = unsigned long;
inline constexpr unsigned long sigset_size = sizeof(sigset);
inline constexpr unsigned long sig_dfl = 0;
inline constexpr int sig_unblock = 1;

struct sigaction {
    unsigned long handler;
    unsigned long flags;
    unsigned long restorer;
    sigset mask;
};

constexpr sigset signal_bit(int signal)
{
    return 1UL << (signal - 1);
}

}  // namespace kernel
