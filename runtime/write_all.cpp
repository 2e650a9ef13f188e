// SPDX-License-Identifier: MIT
#include "runtime/write_all.h"

#include "runtime/end_by_sigpipe.h"
#include "runtime/sys.h"

namespace {

// Waits until fd reports an event. The descriptor's O_NONBLOCK is left as it
// is: the open file description is shared with whoever started us.
int wait_for_event(int fd)
{
    kernel::pollfd entry{fd, kernel::pollout, 0};
    for (;;) {
        int result = sys_poll(&entry, 1, -1);
        if (result != -kernel::eintr) {
            return result < 0 ? result : 0;
        }
    }
}

void pause_for(long nanoseconds)
{
    kernel::timespec left{0, nanoseconds};
    while (sys_nanosleep(&left, &left) == -kernel::eintr) {
    }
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
            // poll also wakes for conditions that leave no room and last, such
            // as an unread entry on a socket's error queue, which is not ours
            // to clear. So once a wait has let no byte out, each further one
            // starts with a pause, growing to a tenth of a second: a
            // descriptor that stays full costs a few wake-ups a second.
            if (pause_ns > 0) {
                pause_for(pause_ns);
            }
            if (int error = wait_for_event(fd); error != 0) {
                return {written, error};
            }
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
