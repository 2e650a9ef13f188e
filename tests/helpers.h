// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Small helpers over real descriptors, files and signal settings, shared by
// the tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/programs.h"

// The program the process tests start: hello as built, or the program
// HELLO_TEST_PROGRAM names, as the test that checks that the suite leaves
// no misbehaving program running has them start one.
inline const char* program_under_test()
{
    const char* stand_in = std::getenv("HELLO_TEST_PROGRAM");
    return stand_in != nullptr && *stand_in != '\0' ? stand_in : HELLO_PATH;
}

// A row of a table of cases is printed by its name, and so, through
// testing::PrintToStringParamName, its test is called by it. GoogleTest finds
// this where the rows are declared, by a `using ::PrintTo;` there.
template <typename row>
requires std::convertible_to<decltype(row::name), const char*>
void PrintTo(const row& r, std::ostream* out)
{
    *out << r.name;
}

// The set-up helpers below report a failure for the test to assert on: an
// assertion inside a helper would only leave the helper, and the test would
// run on without its set-up.
inline testing::AssertionResult failed(const char* call)
{
    return testing::AssertionFailure() << call << ": " << std::strerror(errno);
}

struct pipe_ends {
    int read = -1;
    int write = -1;
};

inline testing::AssertionResult make_pipe(pipe_ends& ends, int flags = 0)
{
    int fds[2];
    if (pipe2(fds, flags | O_CLOEXEC) != 0) {
        return failed("pipe2");
    }
    ends = {fds[0], fds[1]};
    return testing::AssertionSuccess();
}

inline void close_pipe(pipe_ends& ends)
{
    if (ends.read >= 0) {
        close(ends.read);
    }
    if (ends.write >= 0) {
        close(ends.write);
    }
    ends = {};
}

inline testing::AssertionResult set_nonblocking(int fd, bool on)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) {
        return failed("fcntl F_GETFL");
    }
    if (fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
        return failed("fcntl F_SETFL");
    }
    return testing::AssertionSuccess();
}

inline bool is_nonblocking(int fd)
{
    return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

// Fills a pipe or socket until the kernel takes no more; `filled` is how
// many bytes that took. The descriptor is left as blocking or not as it was.
inline testing::AssertionResult fill_until_full(int write_fd, std::size_t& filled)
{
    const bool was_nonblocking = is_nonblocking(write_fd);
    if (auto set = set_nonblocking(write_fd, true); !set) {
        return set;
    }
    static const char chunk[4096] = {};
    filled = 0;
    ssize_t n = 0;
    while ((n = ::write(write_fd, chunk, sizeof chunk)) > 0) {
        filled += static_cast<std::size_t>(n);
    }
    // A pipe with less than a page free refuses a page-sized write; top it up.
    if (n < 0 && errno == EAGAIN) {
        while ((n = ::write(write_fd, chunk, 1)) == 1) {
            ++filled;
        }
    }
    if (n < 0 && errno != EAGAIN) {
        return failed("write");
    }
    return set_nonblocking(write_fd, was_nonblocking);
}

// Reads exactly size bytes, waiting as needed, but for no longer than
// program_limit in all: a writer that never writes the rest is a failure that
// says so, and what came is given back.
inline std::string read_exactly(int fd, std::size_t size)
{
    std::string data(size, '\0');
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + program_limit;
    while (got < size) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready == 0) {
            ADD_FAILURE() << "read_exactly: " << got << " of " << size << " bytes on descriptor "
                          << fd << " within " << program_limit.count()
                          << " s; the writer did not write the rest";
            break;
        }
        ssize_t n = ready < 0 ? -1 : ::read(fd, data.data() + got, size - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

// Waits for the child pid to end, for at most program_limit, and puts its
// wait status in status. One still running then is killed and reaped, and
// the failure names it as what.
inline testing::AssertionResult finished_in_time(pid_t pid, int& status, const std::string& what)
{
    const std::optional<int> ended = wait_within(pid, program_limit);
    if (!ended) {
        return testing::AssertionFailure()
               << what << " did not finish within " << program_limit.count() << " s and was killed";
    }
    status = *ended;
    return testing::AssertionSuccess();
}

inline std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The number of the system call a task is blocked in, or -1 while it runs.
// `task` is a /proc directory: /proc/PID for a process, or
// /proc/self/task/TID for a thread of this one.
inline long syscall_in_progress(const std::string& task)
{
    std::ifstream file(task + "/syscall");
    long number = -1;
    return file >> number ? number : -1;
}

// Whether the call /proc shows is the one meant: that one, or, where long
// is 32 bits, its 64-bit-time twin, which the program tries first and a
// kernel since Linux 5.1 makes (so an i386 program on an x86-64 kernel
// waits in ppoll_time64).
inline bool is_call(long shown, long number)
{
#ifdef SYS_ppoll_time64
    if ((number == SYS_ppoll && shown == SYS_ppoll_time64) ||
        (number == SYS_clock_nanosleep && shown == SYS_clock_nanosleep_time64)) {
        return true;
    }
#endif
    return shown == number;
}

// Whether seen() comes true within some ten seconds, asked every 5 ms: how
// a test waits for another process or thread to reach a state it can only
// look at from outside.
template <std::invocable Seen> bool seen_within(Seen&& seen)
{
    for (int tries = 0; tries < 2000; ++tries) {
        if (seen()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The number /proc shows for a task blocked in ppoll, learnt from a thread
// of this program's own blocked there. Natively it is this program's
// ppoll (or its 64-bit-time twin); under qemu-user it is the host's, which
// this program, built for the guest, does not know, since qemu runs the
// guest's ppoll as a host ppoll. -1 where no thread was seen waiting.
inline long ppoll_as_proc_shows_it()
{
    pipe_ends wake;
    if (!make_pipe(wake)) {
        return -1;
    }
    std::atomic<pid_t> tid = 0;
    std::thread waiter([&] {
        tid = gettid();
        pollfd readable{wake.read, POLLIN, 0};
        ppoll(&readable, 1, nullptr, nullptr);
    });
    long number = -1;
    seen_within([&] {
        if (tid != 0) {
            number = syscall_in_progress("/proc/self/task/" + std::to_string(tid.load()));
        }
        return number >= 0;
    });
    // One byte into an empty pipe: it cannot fail, and wakes the thread.
    [[maybe_unused]] const ssize_t woken = write(wake.write, "x", 1);
    waiter.join();
    close_pipe(wake);
    return number;
}

// Whether this program runs under qemu-user, decided as it runs: a cross
// build runs its tests under cmake/emulate, but a chroot of another
// architecture runs them through binfmt_misc with nothing to tell them.
// There the kernel is making the host's calls, which /proc shows.
inline bool emulated()
{
    static const bool under_qemu = [] {
        const long shown = ppoll_as_proc_shows_it();
        return shown >= 0 && !is_call(shown, SYS_ppoll);
    }();
    return under_qemu;
}

// The number /proc shows for a task blocked in a write to a full pipe,
// learnt as ppoll's is, from a thread of this program's own blocked there:
// under qemu-user, the host's write.
inline long write_as_proc_shows_it()
{
    pipe_ends full;
    std::size_t filled = 0;
    if (!make_pipe(full) || !fill_until_full(full.write, filled)) {
        close_pipe(full);
        return -1;
    }
    std::atomic<pid_t> tid = 0;
    std::thread writer([&] {
        tid = gettid();
        [[maybe_unused]] const ssize_t written = write(full.write, "x", 1);
    });
    long number = -1;
    seen_within([&] {
        if (tid != 0) {
            number = syscall_in_progress("/proc/self/task/" + std::to_string(tid.load()));
        }
        return number >= 0;
    });
    // Draining the pipe lets the byte in and the thread end.
    [[maybe_unused]] const std::string drained = read_exactly(full.read, filled + 1);
    writer.join();
    close_pipe(full);
    return number;
}

// Whether a task is blocked in the given system call, ppoll or write. Under
// emulation the task is qemu making the host's call, whose number is the
// host's: it must be the one the host shows for that call made by this
// program, so that a program that sleeps where it should wait (or waits in
// another call) is not taken for one that waits.
inline bool blocked_in(const std::string& task, long number)
{
    const long shown = syscall_in_progress(task);
    if (!emulated()) {
        return is_call(shown, number);
    }
    static const long host_ppoll = ppoll_as_proc_shows_it();
    static const long host_write = write_as_proc_shows_it();
    const long host = number == SYS_ppoll ? host_ppoll : number == SYS_write ? host_write : -1;
    return host >= 0 && shown == host;
}

// How many times a task has slept in the kernel so far (the voluntary
// context switches of its /proc status), or -1 where that cannot be read.
// A task that waits in one call sleeps once; one that pauses and tries
// again sleeps at every pause.
inline long sleeps_of(const std::string& task)
{
    std::ifstream file(task + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// Whether a task seen blocked in the given call stays there, in one wait,
// for the next 300 ms: in that call at every look, and not woken once. A
// program that polls without waiting and sleeps between its tries (1, 2, 4
// ... ms) is woken many times in that span, whichever call it is seen in.
inline testing::AssertionResult stays_blocked_in(const std::string& task, long number)
{
    const long before = sleeps_of(task);
    for (int look = 0; look < 30; ++look) {
        if (!blocked_in(task, number)) {
            return testing::AssertionFailure()
                   << "left the wait, now in system call " << syscall_in_progress(task);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const long after = sleeps_of(task);
    if (before < 0 || after != before) {
        return testing::AssertionFailure()
               << "woken " << after - before << " times while it should have waited once";
    }
    return testing::AssertionSuccess();
}

// Under emulation a test whose set-up qemu-user cannot carry (a seccomp
// filter would apply to qemu's own host calls; some socket options are not
// passed through) is skipped with its reason. (The empty branch keeps an
// else after it from binding to the if.)
#define SKIP_UNDER_EMULATION(reason)                                                               \
    if (!emulated()) {                                                                             \
    } else                                                                                         \
        GTEST_SKIP() << "under qemu-user: " << (reason)

// How a parent may leave SIGPIPE for the program it starts; both ignoring and
// blocking survive exec.
enum class sigpipe_setting { default_action, ignored, blocked };

inline void PrintTo(sigpipe_setting setting, std::ostream* out)
{
    static const char* const names[] = {"default", "ignored", "blocked"};
    *out << names[static_cast<int>(setting)];
}

inline void set_sigpipe(sigpipe_setting setting)
{
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    switch (setting) {
    case sigpipe_setting::default_action: (void)signal(SIGPIPE, SIG_DFL); break;
    case sigpipe_setting::ignored: (void)signal(SIGPIPE, SIG_IGN); break;
    case sigpipe_setting::blocked: sigprocmask(SIG_BLOCK, &pipe_only, nullptr); break;
    }
}
