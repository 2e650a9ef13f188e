// SPDX-License-Identifier: MIT
#include "runtime/pause_for.h"

#include "runtime/sys.h"

namespace {

// Sleeps the whole time through one sleeping call, resumed with what is left
// after each signal. The kernel counts the time left down before it answers
// EINTR; an EINTR that leaves it as it was came from something that did not
// sleep at all (a seccomp filter, a tracer), and is taken as a refusal, since
// resuming would spin.
template <typename sleeper> int sleep_through(long nanoseconds, sleeper sleep)
{
    kernel::timespec left{0, nanoseconds};
    for (;;) {
        const kernel::timespec before = left;
        const int result = sleep(&left);
        if (result != -kernel::eintr ||
            (left.tv_sec == before.tv_sec && left.tv_nsec == before.tv_nsec)) {
            return result;
        }
    }
}

}  // namespace

// A sandbox may refuse any one sleeping call (allow-lists made from C
// library programs often have clock_nanosleep but not nanosleep), so each
// is tried in turn; ppoll with no descriptors sleeps too.
int pause_for(long nanoseconds)
{
    int result = sleep_through(nanoseconds,
                               [](kernel::timespec* left) { return sys_nanosleep(left, left); });
    if (result != 0) {
        result = sleep_through(nanoseconds, [](kernel::timespec* left) {
            return sys_clock_nanosleep(kernel::clock_monotonic, 0, left, left);
        });
    }
    if (result != 0) {
        result = sleep_through(nanoseconds,
                               [](kernel::timespec* left) { return sys_ppoll(nullptr, 0, left); });
    }
    return result;
}
