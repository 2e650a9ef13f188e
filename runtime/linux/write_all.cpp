// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
#include "runtime/write_all.h"

#include "runtime/linux/end_by_sigpipe.h"
#include "runtime/linux/sys.h"
#include "runtime/pause_for.h"

namespace {

// Whether the descriptor says it is non-blocking now. Where the flags cannot
// be read (a sandbox may refuse fcntl), waiting is the safer guess: giving
// up would lose the line.
bool seen_nonblocking(int fd)
{
    const int flags = sys_fcntl(fd, kernel::f_getfl, 0);
    return flags < 0 || (flags & kernel::o_nonblock) != 0;
}

// How many times this thread has slept in the kernel so far (its voluntary
// context switches), or -1 where it may not ask.
long sleeps_so_far()
{
    kernel::rusage usage{};
    return sys_getrusage(kernel::rusage_thread, &usage) == 0 ? usage.ru_nvcsw : -1;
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
constexpr long not_retried = -2;

enum class after_eagain { wait, retry_at_once, give_up };

// What a write that failed with EAGAIN calls for; sleeps_before is what
// sleeps_so_far() said before it, where it was the retry made at once.
// Where the sleeps cannot be counted, waiting is the safer guess, as where
// the flags cannot be read.
after_eagain judged(int fd, long sleeps_before)
{
    if (sleeps_before == not_retried) {
        return seen_nonblocking(fd) ? after_eagain::wait : after_eagain::retry_at_once;
    }
    const long sleeps_after = sleeps_so_far();
    const bool slept = sleeps_before >= 0 && sleeps_after > sleeps_before;
    return !slept || seen_nonblocking(fd) ? after_eagain::wait : after_eagain::give_up;
}

}  // namespace

// EAGAIN means two things. On a non-blocking descriptor the write would have
// blocked, and is waited for. On a blocking one the kernel has already
// waited as long as the descriptor's owner allowed (SO_SNDTIMEO, a driver's
// own limit), and the write has failed. The flags, read after the write,
// cannot tell which it was: the open file description is shared, and
// another process (a shell, an event loop) may have set or cleared
// O_NONBLOCK in between. So where they say blocking the write is made once
// more at once: made blocking, it waits in the kernel until there is room,
// or sleeps to its limit and fails again. Looks at the flags alone cannot
// tell that retry's failure from a non-blocking one either, since they may
// change faster than they are looked at; the kernel's count of this
// thread's sleeps can. Only a retry that slept and failed, with the flags
// still saying blocking, ends the request.
write_result write_all(stream fd, const char* data, unsigned long size)
{
    unsigned long written = 0;
    long pause_ns = 0;
    long sleeps_before_retry = not_retried;
    while (written < size) {
        const long result = sys_write(fd, data + written, size - written);
        const long sleeps_before = sleeps_before_retry;
        sleeps_before_retry = not_retried;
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
        const after_eagain next =
            result == -kernel::eagain ? judged(fd, sleeps_before) : after_eagain::give_up;
        if (next == after_eagain::retry_at_once) {
            sleeps_before_retry = sleeps_so_far();
            continue;
        }
        const bool would_block = next == after_eagain::wait;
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
