// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/pause_for.h"

#include "runtime/sys.h"

namespace {

// A sandbox may refuse any one sleeping call (allow-lists made from C
// library programs often have clock_nanosleep but not nanosleep), so there
// are three ways to sleep, tried in turn; ppoll with no descriptors sleeps
// too. Each counts down what is left of the time when a signal cuts it short.
constexpr int ways_to_sleep = 3;

// Where nanosleep takes only 32-bit time (long is 32 bits) it comes last,
// after the two calls that take 64-bit time there, as C libraries on those
// architectures make clock_nanosleep for nanosleep(3).
int sleep_by(int way, kernel::timespec* left)
{
    // Rotated without %, which 32-bit Arm at -Os makes a call to the
    // compiler's division routine, and nothing here provides one.
    if (!kernel::nanosleep_takes_64_bit_time) {
        way = way + 1 == ways_to_sleep ? 0 : way + 1;
    }
    switch (way) {
    case 0: return sys_nanosleep(left, left);
    case 1: return sys_clock_nanosleep(kernel::clock_monotonic, 0, left, left);
    default: return sys_ppoll(nullptr, 0, left);
    }
}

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
