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
#include <cerrno>
#include <chrono>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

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

// Whether a task is blocked in the given system call. Under emulation the
// task is qemu making the host's call, whose number is the host's, so there
// any blocking call counts.
inline bool blocked_in(const std::string& task, long number)
{
#ifdef HELLO_EMULATED
    return number >= 0 && syscall_in_progress(task) >= 0;
#else
    return is_call(syscall_in_progress(task), number);
#endif
}

// Under emulation a test whose set-up qemu-user cannot carry (a seccomp
// filter would apply to qemu's own host calls; some socket options are not
// passed through) is skipped with its reason.
#ifdef HELLO_EMULATED
#define SKIP_UNDER_EMULATION(reason) GTEST_SKIP() << "under qemu-user: " << (reason)
#else
#define SKIP_UNDER_EMULATION(reason) static_cast<void>(0)
#endif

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
