// SPDX-License-Identifier: MIT
#include "runtime/write_all.h"

#include "runtime/end_by_sigpipe.h"
#include "runtime/sys.h"

namespace {

// Returns once fd reports an event, or at once if ppoll is refused. The
// descriptor's O_NONBLOCK is left as it is: the open file description is
// shared with whoever started us.
void wait_for_event(int fd)
{
    kernel::pollfd entry{fd, kernel::pollout, 0};
    while (sys_ppoll(&entry, 1, nullptr) == -kernel::eintr) {
    }
}

// Sleeps for the whole time through one sleeping call, resumed with what is
// left after each signal; gives back the call's failure if it refuses.
template <typename sleeper> int sleep_through(long nanoseconds, sleeper sleep)
{
    kernel::timespec left{0, nanoseconds};
    int result = 0;
    while ((result = sleep(&left)) == -kernel::eintr) {
    }
    return result;
}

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

constexpr long first_pause_ns = 1'000'000;
constexpr long longest_pause_ns = 100'000'000;

}  // namespace

write_result write_all(int fd, const char* data, unsigned long size)
{
    unsigned long written = 0;
    long pause_ns = 0;
    while (written < size) {
        long result = sys_write(fd, data + written, size - written);
        if (result > 0) {
            written += static_cast<unsigned long>(result);
            pause_ns = 0;
        } else if (result == -kernel::eintr) {
            continue;
        } else if (result == -kernel::eagain) {
            // ppoll also wakes for conditions that leave no room and last,
            // such as an unread entry on a socket's error queue, which is not
            // ours to clear. So once a wait has let no byte out, each further
            // one starts with a pause, growing to a tenth of a second: a
            // descriptor that stays full costs a few wake-ups a second. Where
            // not one sleeping call is allowed, carrying on would spin, so
            // the write's own failure stands.
            if (pause_ns > 0 && pause_for(pause_ns) != 0) {
                return {written, static_cast<int>(result)};
            }
            // A refused wait (a descriptor limit of 0 makes ppoll fail with
            // EINVAL; a sandbox may forbid it) is not a failed write: the
            // pauses alone then pace the attempts until room comes.
            wait_for_event(fd);
            pause_ns = pause_ns == 0 ? first_pause_ns : pause_ns * 2;
            pause_ns = pause_ns < longest_pause_ns ? pause_ns : longest_pause_ns;
        } else if (result == -kernel::epipe) {
            end_by_sigpipe();
        } else if (result == 0) {
            // A descriptor that takes nothing and names no error would be
            // retried forever.
            return {written, -kernel::eio};
        } else {
            return {written, static_cast<int>(result)};
        }
    }
    return {written, 0};
}
