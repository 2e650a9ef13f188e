// SPDX-License-Identifier: MIT
// runtime/kernel.h and the architecture's arch.h state the kernel's numbers
// and structures by hand; this holds each against the kernel's own UAPI
// headers for the architecture being built, as its compiler finds them. It
// includes nothing from the C library, whose sigset_t and struct sigaction
// would clash with the kernel's, so the check is mostly the compile itself.
#include <cstddef>

#include "arch.h"

// s390's <asm/signal.h> makes sa_handler a macro for a member of a union,
// which would rewrite the name in our structure too, so its offset is taken
// before that header is read.
constexpr std::size_t handler_offset = offsetof(kernel::sigaction, sa_handler);

#include <asm-generic/errno-base.h>
#include <asm/fcntl.h>
#include <asm/poll.h>
#include <asm/signal.h>
#include <asm/unistd.h>
#include <linux/time.h>
#include <linux/time_types.h>

static_assert(kernel::nr_write == __NR_write);
static_assert(kernel::nr_ppoll == __NR_ppoll);
static_assert(kernel::nr_nanosleep == __NR_nanosleep);
static_assert(kernel::nr_clock_nanosleep == __NR_clock_nanosleep);
static_assert(kernel::nr_rt_sigaction == __NR_rt_sigaction);
static_assert(kernel::nr_rt_sigprocmask == __NR_rt_sigprocmask);
static_assert(kernel::nr_getpid == __NR_getpid);
static_assert(kernel::nr_gettid == __NR_gettid);
static_assert(kernel::nr_exit_group == __NR_exit_group);
static_assert(kernel::nr_tgkill == __NR_tgkill);
static_assert(kernel::nr_fcntl == __NR_fcntl);

static_assert(kernel::eintr == EINTR);
static_assert(kernel::eio == EIO);
static_assert(kernel::eagain == EAGAIN);
static_assert(kernel::epipe == EPIPE);

static_assert(kernel::sigpipe == SIGPIPE);
static_assert(kernel::f_getfl == F_GETFL);
static_assert(kernel::o_nonblock == O_NONBLOCK);
static_assert(kernel::sig_unblock == SIG_UNBLOCK);
static_assert(kernel::sigset_size == sizeof(sigset_t));
// Signal 1 is the lowest bit; SIGPIPE, 13, is bit 12.
static_assert(kernel::signal_bit(1) == 0x1);
static_assert(kernel::signal_bit(SIGPIPE) == 0x1000);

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

static_assert(kernel::pollout == POLLOUT);
static_assert(sizeof(kernel::pollfd) == sizeof(struct pollfd));
static_assert(offsetof(kernel::pollfd, fd) == offsetof(struct pollfd, fd));
static_assert(offsetof(kernel::pollfd, events) == offsetof(struct pollfd, events));
static_assert(offsetof(kernel::pollfd, revents) == offsetof(struct pollfd, revents));

static_assert(sizeof(kernel::timespec) == sizeof(struct __kernel_timespec));
static_assert(offsetof(kernel::timespec, tv_sec) == offsetof(struct __kernel_timespec, tv_sec));
static_assert(offsetof(kernel::timespec, tv_nsec) == offsetof(struct __kernel_timespec, tv_nsec));
static_assert(kernel::clock_monotonic == CLOCK_MONOTONIC);

int main()
{
    // SIG_DFL is a null function pointer, which no constant expression
    // turns into a number.
    return kernel::sig_dfl == reinterpret_cast<unsigned long>(SIG_DFL) ? 0 : 1;
}
