// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/pause_for.h"

#include "runtime/linux/sys.h"

namespace {

// A sandbox may refuse any one sleeping call (allow-lists made from C
// library programs often have clock_nanosleep but not nanosleep), so there
// are three ways to sleep, tried in turn; ppoll with no descriptors sleeps
// too. Each counts down what is left of the time when a signal cuts it short.
constexpr int ways_to_sleep = 3;

#if __SIZEOF_LONG__ == 4
// Where long is 32 bits nanosleep takes only 32-bit time, so it comes last,
// after the two calls that take 64-bit time there, as C libraries on those
// architectures make clock_nanosleep for nanosleep(3). Those two are made
// by their _time64 twins first, and by their old calls only where the
// kernel answers ENOSYS (runtime/linux/time64.h). The three old calls narrow and
// widen the time alike, so that is written once, after the twins, and the
// executable carries it once: each takes the time and gives back what is
// left of it in the one old timespec. It is widened back whatever the
// result: pause_for reads what is left only after EINTR, when each of the
// calls has written it.
int sleep_by(int way, kernel::timespec* left)
{
    int result = -kernel::enosys;
    switch (way) {
    case 0: result = sys_clock_nanosleep_time64(kernel::clock_monotonic, 0, left, left); break;
    case 1: result = sys_ppoll_time64(nullptr, 0, left); break;
    default: break;
    }
    if (result != -kernel::enosys) {
        return result;
    }
    kernel::old_timespec old = narrowed(*left);
    switch (way) {
    case 0: result = sys_clock_nanosleep_time32(kernel::clock_monotonic, 0, &old, &old); break;
    case 1: result = sys_ppoll_time32(nullptr, 0, &old); break;
    default: result = sys_nanosleep_time32(&old, &old); break;
    }
    widen(old, left);
    return result;
}
#else
int sleep_by(int way, kernel::timespec* left)
{
    switch (way) {
    case 0: return sys_nanosleep(left, left);
    case 1: return sys_clock_nanosleep(kernel::clock_monotonic, 0, left, left);
    default: return sys_ppoll(nullptr, 0, left);
    }
}
#endif

}  // namespace

// Each way sleeps the whole time, resumed with what is left after each
// signal. An EINTR that leaves the time as it was came from something that
// did not sleep at all (a seccomp filter, a tracer): it counts as a refusal,
// since resuming would spin.
int pause_for(long nanoseconds)
{
    int result = 0;
    for (int way = 0; way < ways_to_sleep; ++way) {
        kernel::timespec left{0, nanoseconds};
        kernel::timespec before{};
        do {
            before = left;
            result = sleep_by(way, &left);
        } while (result == -kernel::eintr &&
                 (left.tv_sec != before.tv_sec || left.tv_nsec != before.tv_nsec));
        if (result == 0) {
            break;
        }
    }
    return result;
}
