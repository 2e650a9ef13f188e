// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// runtime/linux/kernel.h, the architecture's arch.h and runtime/linux/time64.h state the
// kernel's numbers and structures by hand (the system-call numbers alone
// are the UAPI header's own); this holds each against the kernel's own UAPI
// headers for the architecture being built, as its compiler finds them. It
// includes nothing from the C library, whose sigset_t and struct sigaction
// would clash with the kernel's, so the check is mostly the compile itself.
#include <cstddef>
#include <type_traits>

#include "runtime/linux/sys.h"

// s390's <asm/signal.h> makes sa_handler a macro for a member of a union,
// which would rewrite the name in our structure too (32-bit Arm's and
// i386's do the same), so its offset and width are taken before that header
// is read.
constexpr std::size_t handler_offset = offsetof(kernel::sigaction, sa_handler);
constexpr std::size_t handler_size = sizeof(kernel::sigaction::sa_handler);

// SPARC's header gives the old sigaction(2)'s set and structure unless this
// asks for those of rt_sigaction, which the runtime passes.
#ifdef __sparc__
#define __WANT_POSIX1B_SIGNALS__
#endif
#include <asm-generic/errno-base.h>
#include <asm/bitsperlong.h>
#include <asm/errno.h>
#include <asm/fcntl.h>
#include <asm/poll.h>
#include <asm/signal.h>
#include <asm/unistd.h>
#include <linux/resource.h>
#include <linux/time.h>
#include <linux/time_types.h>

static_assert(kernel::eintr == EINTR);
static_assert(kernel::eio == EIO);
static_assert(kernel::eagain == EAGAIN);
static_assert(kernel::epipe == EPIPE);
static_assert(kernel::enosys == ENOSYS);

static_assert(kernel::sigpipe == SIGPIPE);
static_assert(kernel::f_getfl == F_GETFL);
static_assert(kernel::o_nonblock == O_NONBLOCK);
static_assert(kernel::sig_unblock == SIG_UNBLOCK);

// The signal set is made of the kernel's words, unsigned long.
static_assert(kernel::bits_per_word == __BITS_PER_LONG);
static_assert(sizeof(kernel::sigset_t::sig[0]) * 8 == __BITS_PER_LONG);
// Signal 1 is the first word's lowest bit; SIGPIPE, 13, is its bit 12, and
// nothing else is set.
static_assert(kernel::signal_bit(1).sig[0] == 0x1);
static_assert(kernel::signal_bit(SIGPIPE).sig[0] == 0x1000);
constexpr bool only_first_word(const kernel::sigset_t& set)
{
    for (std::size_t word = 1; word < sizeof(set.sig) / sizeof(set.sig[0]); ++word) {
        if (set.sig[word] != 0) {
            return false;
        }
    }
    return true;
}
static_assert(only_first_word(kernel::signal_bit(SIGPIPE)));

// x86's, s390's and 32-bit Arm's headers define no _NSIG and keep, for C
// libraries, the old sigaction(2)'s set: NSIG, 32, signals in one unsigned
// long. Where long is 64 bits that word is rt_sigaction's whole set too,
// and (x86-64, s390x) their struct sigaction is rt_sigaction's. Where it is
// 32 bits the set and the structure are the old call's alone, which
// rt_sigaction's set of _NSIG, 64, signals outgrows; then only the fields'
// widths can be held against the headers here, and the set's size against
// the kernel itself, which refuses any other (system_call_test.cpp).
#ifdef _NSIG
static_assert(kernel::sigset_size == _NSIG / 8);
static_assert(kernel::signal_count == _NSIG);
#endif

static_assert(handler_size == sizeof(__sighandler_t));
#if defined(NSIG) && !defined(_NSIG) && __BITS_PER_LONG == 32
static_assert(sizeof(kernel::sigaction::sa_flags) == sizeof(::sigaction::sa_flags));
#ifdef SA_RESTORER
static_assert(sizeof(kernel::sigaction::sa_restorer) == sizeof(__sigrestore_t));
#endif
#elif defined(__alpha__)
// Alpha's header keeps the old sigaction(2)'s structure as well, though its
// long is 64 bits: a mask of one unsigned long, then int flags. The kernel's
// rt_sigaction reads the handler, unsigned long flags and the whole set;
// the process tests hold that against the C library's sigaction.
#elif defined(__hppa__)
// PA-RISC's UAPI header defines neither a sigset_t nor a struct sigaction,
// nor _NSIG: the kernel's own headers keep them. The set's size is held
// against the kernel itself (system_call_test.cpp), the structure against
// the C library's sigaction by the process tests.
#else
static_assert(kernel::sigset_size == sizeof(sigset_t));

// struct sigaction as this architecture's kernel reads it for rt_sigaction.
// Where the kernel has no SA_RESTORER the structure has no field for it,
// and a stray one would show in the size.
static_assert(sizeof(kernel::sigaction) == sizeof(struct sigaction));
static_assert(handler_offset == offsetof(struct sigaction, sa_handler));
static_assert(offsetof(kernel::sigaction, sa_flags) == offsetof(struct sigaction, sa_flags));
#ifdef SA_RESTORER
static_assert(offsetof(kernel::sigaction, sa_restorer) == offsetof(struct sigaction, sa_restorer));
#endif
static_assert(offsetof(kernel::sigaction, sa_mask) == offsetof(struct sigaction, sa_mask));
#endif

static_assert(kernel::pollout == POLLOUT);
static_assert(sizeof(kernel::pollfd) == sizeof(struct pollfd));
static_assert(offsetof(kernel::pollfd, fd) == offsetof(struct pollfd, fd));
static_assert(offsetof(kernel::pollfd, events) == offsetof(struct pollfd, events));
static_assert(offsetof(kernel::pollfd, revents) == offsetof(struct pollfd, revents));

static_assert(sizeof(kernel::timespec) == sizeof(struct __kernel_timespec));
static_assert(offsetof(kernel::timespec, tv_sec) == offsetof(struct __kernel_timespec, tv_sec));
static_assert(offsetof(kernel::timespec, tv_nsec) == offsetof(struct __kernel_timespec, tv_nsec));
static_assert(kernel::clock_monotonic == CLOCK_MONOTONIC);

static_assert(kernel::rusage_thread == RUSAGE_THREAD);
static_assert(sizeof(kernel::rusage) == sizeof(struct rusage));
static_assert(sizeof(kernel::rusage::ru_utime) == sizeof(rusage::ru_utime));
static_assert(offsetof(kernel::rusage, ru_stime) == offsetof(struct rusage, ru_stime));
static_assert(offsetof(kernel::rusage, ru_nvcsw) == offsetof(struct rusage, ru_nvcsw));
static_assert(sizeof(kernel::rusage::ru_nvcsw) == sizeof(rusage::ru_nvcsw));

// Where long is 32 bits the old sleeping calls take the old timespec, and
// the 64-bit time goes to their _time64 twins; where it is 64 bits the
// calls themselves take it.
#if __BITS_PER_LONG == 32
static_assert(std::is_same_v<decltype(&sys_nanosleep_time32),
                             int (*)(const kernel::old_timespec*, kernel::old_timespec*)>);
static_assert(
    std::is_same_v<decltype(&sys_clock_nanosleep_time32),
                   int (*)(int, int, const kernel::old_timespec*, kernel::old_timespec*)>);
static_assert(std::is_same_v<decltype(&sys_ppoll_time32),
                             int (*)(kernel::pollfd*, unsigned long, kernel::old_timespec*)>);
static_assert(std::is_same_v<decltype(&sys_clock_nanosleep_time64),
                             int (*)(int, int, const kernel::timespec*, kernel::timespec*)>);
static_assert(std::is_same_v<decltype(&sys_ppoll_time64),
                             int (*)(kernel::pollfd*, unsigned long, kernel::timespec*)>);
static_assert(sizeof(kernel::old_timespec) == sizeof(struct __kernel_old_timespec));
static_assert(offsetof(kernel::old_timespec, tv_sec) ==
              offsetof(struct __kernel_old_timespec, tv_sec));
static_assert(offsetof(kernel::old_timespec, tv_nsec) ==
              offsetof(struct __kernel_old_timespec, tv_nsec));
#else
static_assert(
    std::is_same_v<decltype(&sys_nanosleep), int (*)(const kernel::timespec*, kernel::timespec*)>);
static_assert(std::is_same_v<decltype(&sys_clock_nanosleep),
                             int (*)(int, int, const kernel::timespec*, kernel::timespec*)>);
#endif

int main()
{
    // SIG_DFL is a null function pointer, which no constant expression
    // turns into a number.
    return kernel::sig_dfl == reinterpret_cast<unsigned long>(SIG_DFL) ? 0 : 1;
}
