// SPDX-License-Identifier: MIT
// runtime/kernel.h states the kernel's numbers and structures by hand; this
// holds each against the kernel's own UAPI headers. It includes nothing from
// the C library, whose sigset_t and struct sigaction would clash with the
// kernel's, so the check is the compile itself.
#include <asm-generic/errno-base.h>
#include <asm/poll.h>
#include <asm/signal.h>
#include <asm/unistd.h>
#include <linux/time_types.h>

#include <cstddef>

#include "runtime/kernel.h"

static_assert(kernel::nr_write == __NR_write);
static_assert(kernel::nr_poll == __NR_poll);
static_assert(kernel::nr_rt_sigaction == __NR_rt_sigaction);
static_assert(kernel::nr_rt_sigprocmask == __NR_rt_sigprocmask);
static_assert(kernel::nr_nanosleep == __NR_nanosleep);
static_assert(kernel::nr_getpid == __NR_getpid);
static_assert(kernel::nr_gettid == __NR_gettid);
static_assert(kernel::nr_exit_group == __NR_exit_group);
static_assert(kernel::nr_tgkill == __NR_tgkill);

static_assert(kernel::eintr == EINTR);
static_assert(kernel::eio == EIO);
static_assert(kernel::eagain == EAGAIN);
static_assert(kernel::epipe == EPIPE);

static_assert(kernel::sigpipe == SIGPIPE);
static_assert(kernel::sig_unblock == SIG_UNBLOCK);
static_assert(kernel::sigset_size == sizeof(sigset_t));
static_assert(kernel::signal_bit(SIGPIPE) == 1UL << (SIGPIPE - 1));

// struct sigaction as the x86-64 kernel reads it: handler, flags, restorer,
// mask, in that order.
static_assert(sizeof(kernel::sigaction) == sizeof(struct sigaction));
static_assert(offsetof(kernel::sigaction, handler) == offsetof(struct sigaction, sa_handler));
static_assert(offsetof(kernel::sigaction, flags) == offsetof(struct sigaction, sa_flags));
static_assert(offsetof(kernel::sigaction, restorer) == offsetof(struct sigaction, sa_restorer));
static_assert(offsetof(kernel::sigaction, mask) == offsetof(struct sigaction, sa_mask));

static_assert(kernel::pollout == POLLOUT);
static_assert(sizeof(kernel::pollfd) == sizeof(struct pollfd));
static_assert(offsetof(kernel::pollfd, fd) == offsetof(struct pollfd, fd));
static_assert(offsetof(kernel::pollfd, events) == offsetof(struct pollfd, events));
static_assert(offsetof(kernel::pollfd, revents) == offsetof(struct pollfd, revents));

static_assert(sizeof(kernel::timespec) == sizeof(struct __kernel_timespec));
static_assert(offsetof(kernel::timespec, seconds) == offsetof(struct __kernel_timespec, tv_sec));
static_assert(offsetof(kernel::timespec, nanoseconds) ==
              offsetof(struct __kernel_timespec, tv_nsec));

int main()
{
    return 0;
}
