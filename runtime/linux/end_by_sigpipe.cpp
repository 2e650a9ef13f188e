// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/linux/end_by_sigpipe.h"
#include "runtime/linux/sys.h"

void end_by_sigpipe()
{
    // Disposition and mask are inherited across exec, so the parent may have
    // left SIGPIPE ignored or blocked; both are undone before raising it. A
    // SIGPIPE already pending from the failed write is delivered as soon as
    // it is unblocked.
    kernel::sigaction default_action{};
    default_action.sa_handler = kernel::sig_dfl;
    sys_rt_sigaction(kernel::sigpipe, &default_action, nullptr);
    const kernel::sigset_t pipe_only = kernel::signal_bit(kernel::sigpipe);
    sys_rt_sigprocmask(kernel::sig_unblock, &pipe_only, nullptr);
    sys_tgkill(sys_getpid(), sys_gettid(), kernel::sigpipe);

    // Only reached if the signal could not end us; a broken pipe must still
    // never look like success.
    sys_exit_group(128 + kernel::sigpipe);
}
