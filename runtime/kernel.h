// SPDX-License-Identifier: MIT
// The numbers and structures of the Linux kernel ABI that this program
// speaks and that are the same on every architecture it runs on, spelt as
// the kernel's own UAPI headers spell them (not as a C library does). What
// differs, the system-call numbers and struct sigaction, is in arch.h.
#pragma once

namespace kernel {

// errno values (asm-generic/errno-base.h); system calls return them negated.
inline constexpr int eintr = 4;
inline constexpr int eio = 5;
inline constexpr int eagain = 11;  // also EWOULDBLOCK
inline constexpr int epipe = 32;

inline constexpr int sigpipe = 13;

// fcntl(2) (asm-generic/fcntl.h, which every architecture here keeps for
// these two).
inline constexpr int f_getfl = 3;
inline constexpr int o_nonblock = 04000;

// ppoll(2): struct pollfd (asm-generic/poll.h).
inline constexpr short pollout = 0x004;
struct pollfd {
    int fd;
    short events;
    short revents;
};

// nanosleep(2), clock_nanosleep(2), ppoll(2): struct __kernel_timespec.
struct timespec {
    long tv_sec;
    long tv_nsec;
};
inline constexpr int clock_monotonic = 1;

// rt_sigaction(2) and rt_sigprocmask(2) take the kernel's signal set, one
// 64-bit word on every 64-bit architecture, and its size as their last
// argument.
using sigset_t = unsigned long;
inline constexpr unsigned long sigset_size = sizeof(sigset_t);
inline constexpr unsigned long sig_dfl = 0;
inline constexpr int sig_unblock = 1;

// Signal n is bit n - 1 of the set.
constexpr sigset_t signal_bit(int signal)
{
    return 1UL << (signal - 1);
}

}  // namespace kernel
