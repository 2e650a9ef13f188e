// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/write_all.h"

#include "runtime/end_by_sigpipe.h"
#include "runtime/pause_for.h"
#include "runtime/sys.h"

namespace {

// Whether a write that would block is worth waiting for: only on a
// non-blocking descriptor. On a blocking one the kernel has already waited
// as long as the descriptor's owner allowed (SO_SNDTIMEO, a driver's own
// limit), so EAGAIN there is a failed write. Where the flags cannot be read
// (a sandbox may refuse fcntl), waiting is the safer guess: giving up would
// lose the line.
bool worth_waiting(int fd)
{
    const int flags = sys_fcntl(fd, kernel::f_getfl, 0);
    return flags < 0 || (flags & kernel::o_nonblock) != 0;
}

// Returns once fd reports an event, or is interrupted, or at once if ppoll
// is refused: whichever, the caller's pauses pace what follows. The
// descriptor's O_NONBLOCK is left as it is: the open file description is
// shared with whoever started us. Out of line: inlined, the compiler copies
// it into each path that reaches it, and the executable's size is worth
// more than a call.
[[gnu::noinline]] void wait_for_event(int fd)
{
    kernel::pollfd entry{fd, kernel::pollout, 0};
    sys_ppoll(&entry, 1, nullptr);
}

constexpr long first_pause_ns = 1'000'000;
constexpr long longest_pause_ns = 100'000'000;

}  // namespace

write_result write_all(int fd, const char* data, unsigned long size)
{
    unsigned long written = 0;
    long pause_ns = 0;
    while (written < size) {
        const long result = sys_write(fd, data + written, size - written);
        if (result > 0) {
            written += static_cast<unsigned long>(result);
            pause_ns = 0;
            continue;
        }
        if (result == -kernel::epipe) {
            end_by_sigpipe();
        }
        if (result == 0) {
            // A descriptor that takes nothing and names no error would be
            // retried forever.
            return {written, -kernel::eio};
        }
        const bool would_block = result == -kernel::eagain && worth_waiting(fd);
        if (result != -kernel::eintr && !would_block) {
            return {written, static_cast<int>(result)};
        }
        // Carried on, but never at full speed: ppoll also wakes for
        // conditions that leave no room and last (an unread entry on a
        // socket's error queue, which is not ours to clear), and an EINTR
        // may come from a filesystem or a sandbox on every attempt. So once
        // an attempt has let no byte out, each further one starts with a
        // pause, growing to a tenth of a second: a descriptor that stays
        // stuck costs a few wake-ups a second. Where not one sleeping call
        // is allowed, carrying on would spin, so the write's own failure
        // stands.
        if (pause_ns > 0 && pause_for(pause_ns) != 0) {
            return {written, static_cast<int>(result)};
        }
        // A refused wait (a descriptor limit of 0 makes ppoll fail with
        // EINVAL; a sandbox may forbid it) is not a failed write: the
        // pauses alone then pace the attempts until room comes.
        if (would_block) {
            wait_for_event(fd);
        }
        pause_ns = pause_ns == 0 ? first_pause_ns : pause_ns * 2;
        pause_ns = pause_ns < longest_pause_ns ? pause_ns : longest_pause_ns;
    }
    return {written, 0};
}
