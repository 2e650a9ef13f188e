// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The numbers and structures of the Linux kernel ABI that this program
// speaks and that are the same on every architecture it runs on, whatever
// the width of its long, spelt as the kernel's own UAPI headers spell them
// (not as a C library does). What differs, the few numbers MIPS, Alpha and
// PA-RISC keep from IRIX, OSF/1 and HP-UX where the others take
// asm-generic's, EAGAIN among them, and which layout of struct sigaction the
// kernel reads, is in arch.h, which declares those numbers before it
// includes this header; the system-call numbers are the kernel's own
// header's (system_call_numbers.h).
#pragma once

namespace kernel {

// errno values (asm-generic/errno-base.h); system calls return them negated.
inline constexpr int eintr = 4;
inline constexpr int eio = 5;
inline constexpr int epipe = 32;

inline constexpr int sigpipe = 13;

// fcntl(2) (asm-generic/fcntl.h, which every architecture here keeps for
// this one).
inline constexpr int f_getfl = 3;

// ppoll(2): struct pollfd (asm-generic/poll.h).
inline constexpr short pollout = 0x004;
struct pollfd {
    int fd;
    short events;
    short revents;
};

// nanosleep(2), clock_nanosleep(2), ppoll(2): struct __kernel_timespec,
// whose two fields are 64 bits wide even where long is not.
struct timespec {
    long long tv_sec;
    long long tv_nsec;
};
inline constexpr int clock_monotonic = 1;

// getrusage(2): struct rusage (linux/resource.h), whose two times are
// __kernel_old_timeval, two longs each, and whose counters are longs, on
// every architecture here. Only the voluntary switches are read: each is
// one time the thread slept in the kernel.
struct rusage {
    long ru_utime[2];
    long ru_stime[2];
    long ru_maxrss;
    long ru_ixrss;
    long ru_idrss;
    long ru_isrss;
    long ru_minflt;
    long ru_majflt;
    long ru_nswap;
    long ru_inblock;
    long ru_oublock;
    long ru_msgsnd;
    long ru_msgrcv;
    long ru_nsignals;
    long ru_nvcsw;
    long ru_nivcsw;
};
inline constexpr int rusage_thread = 1;

// rt_sigaction(2) and rt_sigprocmask(2) take the kernel's signal set,
// signal_count (_NSIG) bits in words of unsigned long, and its size in bytes
// as their last argument.
inline constexpr int bits_per_word = 8 * sizeof(unsigned long);
struct sigset_t {
    unsigned long sig[signal_count / bits_per_word];
};
inline constexpr unsigned long sigset_size = sizeof(sigset_t);
inline constexpr unsigned long sig_dfl = 0;

// Signal n is bit n - 1 of the set, counted from the first word's lowest
// bit.
constexpr sigset_t signal_bit(int signal)
{
    sigset_t set{};
    set.sig[(signal - 1) / bits_per_word] = 1UL << ((signal - 1) % bits_per_word);
    return set;
}

// rt_sigaction(2)'s struct sigaction, in the three layouts the kernel has
// for it: with the field for SA_RESTORER where the architecture has that
// flag, without, and MIPS's (__ARCH_HAS_IRIX_SIGACTION), whose flags come
// first and are an int. arch.h says which one its kernel reads. The handler
// and the restorer are pointers, as wide as long on every ABI here.
struct sigaction_with_restorer {
    unsigned long sa_handler;
    unsigned long sa_flags;
    unsigned long sa_restorer;
    sigset_t sa_mask;
};
struct sigaction_without_restorer {
    unsigned long sa_handler;
    unsigned long sa_flags;
    sigset_t sa_mask;
};
struct sigaction_flags_first {
    unsigned int sa_flags;
    unsigned long sa_handler;
    sigset_t sa_mask;
};

}  // namespace kernel
