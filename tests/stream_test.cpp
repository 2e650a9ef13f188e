// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The stream in-process, on real pipes, with real signals interrupting the
// writer, so that the interrupted, partial and would-block paths happen.
#include "runtime/write_all.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/helpers.h"
#include "tests/programs.h"

namespace {

using ::PrintTo;

std::atomic<int> signals_seen{0};

void count_signal(int /*signal*/)
{
    signals_seen.fetch_add(1, std::memory_order_relaxed);
}

std::string pattern(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    }
    return data;
}

struct interrupted_run {
    long result = 0;             // what the writer returned
    std::string received;        // what the reader got before end of file
    bool writer_waited = false;  // the writer was seen blocked in the expected call
};

// Runs writer on this thread against a pipe whose reader holds off until the
// writer is blocked in `wait_syscall` and has taken some SIGUSR1s, which are
// sent to it all along by a handler without SA_RESTART, so that blocking calls
// really return early. `prefill` bytes are in the pipe before the writer starts;
// the reader discards them. A set-up that fails stops the test, as an assertion
// here does when the caller wraps this in ASSERT_NO_FATAL_FAILURE.
void run_interrupted(bool nonblocking, bool prefill, long wait_syscall,
                     const std::function<long(int)>& writer, interrupted_run& run)
{
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0) << std::strerror(errno);
    signals_seen = 0;

    pipe_ends pipe;
    ASSERT_TRUE(make_pipe(pipe));
    std::size_t prefilled = 0;
    if (prefill) {
        ASSERT_TRUE(fill_until_full(pipe.write, prefilled));
    }
    ASSERT_TRUE(set_nonblocking(pipe.write, nonblocking));

    const pid_t writer_id = gettid();
    const std::string writer_task = "/proc/self/task/" + std::to_string(writer_id);
    std::atomic<bool> stop{false};
    std::atomic<bool> writer_done{false};

    std::thread pester([&] {
        while (!stop) {
            // tgkill itself: under qemu-sh4, trixie's sh4 C library's
            // pthread_kill returns 0 and makes no tgkill call.
            syscall(SYS_tgkill, getpid(), writer_id, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread reader([&] {
        for (int tries = 0; tries < 20000 && !run.writer_waited && !writer_done; ++tries) {
            run.writer_waited = blocked_in(writer_task, wait_syscall) && signals_seen > 20;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        read_exactly(pipe.read, prefilled);
        char buffer[4096];
        for (ssize_t n = 0; (n = read(pipe.read, buffer, sizeof buffer)) > 0;) {
            run.received.append(buffer, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });

    run.result = writer(pipe.write);
    writer_done = true;
    EXPECT_EQ(is_nonblocking(pipe.write), nonblocking) << "the descriptor's flags changed";

    stop = true;
    pester.join();
    close(pipe.write);
    pipe.write = -1;
    reader.join();
    close_pipe(pipe);
    sigaction(SIGUSR1, &saved, nullptr);
}

long raw_write(int fd, const std::string& data)
{
    ssize_t n = write(fd, data.data(), data.size());
    return n < 0 ? -errno : n;
}

long encode(write_result result)
{
    return result.error != 0 ? result.error : static_cast<long>(result.written);
}

struct carry_on_case {
    const char* name;
    bool nonblocking;
    bool prefill;
    std::size_t size;
    long wait_syscall;
    // What a single plain write does in the same set-up: the case is only
    // worth anything if it differs from a complete write.
    bool (*plain_write_falls_short)(long result, std::size_t size);
};

class carries_on : public testing::TestWithParam<carry_on_case> {};

TEST_P(carries_on, until_every_byte_is_out)
{
#ifdef __i386__
    // Run directly on an x86-64 kernel the same test program passes.
    SKIP_UNDER_EMULATION("qemu-i386 (7.2) aborts a program whose thread sends another a stream "
                         "of signals (\"terminate called without an active exception\")");
#endif
    const carry_on_case& c = GetParam();
    const std::string data = pattern(c.size);

    interrupted_run plain;
    ASSERT_NO_FATAL_FAILURE(run_interrupted(
        c.nonblocking, c.prefill, c.wait_syscall, [&](int fd) { return raw_write(fd, data); },
        plain));
    ASSERT_TRUE(c.plain_write_falls_short(plain.result, c.size))
        << "the set-up no longer provokes the path: plain write gave " << plain.result;

    interrupted_run run;
    ASSERT_NO_FATAL_FAILURE(run_interrupted(
        c.nonblocking, c.prefill, c.wait_syscall,
        [&](int fd) { return encode(write_all(fd, data.data(), data.size())); }, run));
    EXPECT_TRUE(run.writer_waited) << "never seen waiting in system call " << c.wait_syscall;
    EXPECT_EQ(run.result, static_cast<long>(c.size));
    EXPECT_TRUE(run.received == data) << "received " << run.received.size() << " bytes, not the "
                                      << data.size() << " written, in order";
}

INSTANTIATE_TEST_SUITE_P(stream, carries_on,
                         testing::Values(
                             // Full blocking pipe: the write is interrupted before it takes a byte.
                             carry_on_case{"interrupted", false, true, 14, SYS_write,
                                           [](long r, std::size_t) { return r == -EINTR; }},
                             // Larger than the pipe: interrupted after taking part of it.
                             carry_on_case{"partial", false, false, 4 << 20, SYS_write,
                                           [](long r, std::size_t size) {
                                               return r > 0 && r < static_cast<long>(size);
                                           }},
                             // Full non-blocking pipe: would block, so it must wait in poll, which
                             // the signals interrupt too, and then goes on in partial writes.
                             carry_on_case{"would_block", true, true, 4 << 20, SYS_ppoll,
                                           [](long r, std::size_t) { return r == -EAGAIN; }}),
                         testing::PrintToStringParamName());

// A failure stops the request and comes back as the kernel's own errno,
// with the count of bytes that did get out before it.
TEST(stream, stops_at_a_failure_and_reports_it_unchanged)
{
    int read_only = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(read_only, 0);
    ASSERT_GE(full, 0);
    // Opened last, so that nothing opened after it takes its number.
    int closed = dup(read_only);
    ASSERT_GE(closed, 0);
    close(closed);

    const std::string data = pattern(100);
    struct failure_case {
        const char* name;
        int fd;
        write_result expected;
    } cases[] = {
        {"closed descriptor", closed, {0, -EBADF}},
        {"read-only descriptor", read_only, {0, -EBADF}},
        {"full device", full, {0, -ENOSPC}},
    };
    for (const auto& c : cases) {
        write_result result = write_all(c.fd, data.data(), data.size());
        EXPECT_EQ(result.written, c.expected.written) << c.name;
        EXPECT_EQ(result.error, c.expected.error) << c.name;
    }
    close(read_only);
    close(full);
}

// Sends every write to fd, from this thread and any it starts later, to a
// supervisor instead of the kernel. Returns the supervisor's end, or -errno.
int divert_writes(int fd)
{
    // The descriptor is the low half of the first argument.
    constexpr unsigned first_argument =
        offsetof(seccomp_data, args) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, first_argument),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return -errno;
    }
    const long listener =
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
    return listener < 0 ? -errno : static_cast<int>(listener);
}

// The supervisor: answers every diverted write with 0 bytes taken and no
// error, which is what the kernel then returns to the writer.
void answer_nothing_written(int listener, std::atomic<int>& answered)
{
    for (;;) {
        seccomp_notif request{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        seccomp_notif_resp response{};
        response.id = request.id;
        answered.fetch_add(1);
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
}

struct zero_write_run {
    int set_up_error = 0;  // -errno from divert_writes, or 0
    long plain = -1;       // a plain write's result on the same descriptor
    write_result result{};
    int writes = 0;  // the write requests write_all made
};

// A descriptor whose write takes nothing and names no error. write_all must
// stop at once with an error of its own; retrying would never end. It runs
// in a child that is killed if it has not finished in a generous while, so
// that a writer that does retry fails the test instead of stalling it.
TEST(stream, stops_at_a_write_that_takes_nothing)
{
    SKIP_UNDER_EMULATION("qemu-user refuses seccomp to the programs it runs, and the "
                         "supervisor has to be in this process");
    pipe_ends report;
    pipe_ends target;
    ASSERT_TRUE(make_pipe(report));
    ASSERT_TRUE(make_pipe(target));
    const std::string data = pattern(14);
    const child_process writer = fork_child([&] {
        zero_write_run run;
        const int listener = divert_writes(target.write);
        if (listener < 0) {
            run.set_up_error = listener;
        } else {
            std::atomic<int> answered{0};
            std::thread(answer_nothing_written, listener, std::ref(answered)).detach();
            run.plain = raw_write(target.write, data);
            const int before = answered.load();
            run.result = write_all(target.write, data.data(), data.size());
            run.writes = answered.load() - before;
        }
        _exit(write(report.write, &run, sizeof run) == sizeof run ? 0 : 1);
    });
    const pid_t pid = writer.pid();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    close(report.write);

    pollfd ready{report.read, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int events = 0;
    while ((events = poll(&ready, 1, 100)) <= 0 && std::chrono::steady_clock::now() < deadline) {
    }
    const bool finished = events > 0;
    const std::string bytes = finished ? read_exactly(report.read, sizeof(zero_write_run)) : "";
    if (!finished) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close_pipe(report);
    close_pipe(target);
    ASSERT_TRUE(finished) << "the writer did not finish: it retries a write that takes nothing";
    ASSERT_EQ(bytes.size(), sizeof(zero_write_run)) << "the writer ended with status " << status;
    zero_write_run run;
    std::memcpy(&run, bytes.data(), sizeof run);
    if (run.set_up_error == -EINVAL || run.set_up_error == -ENOSYS) {
        GTEST_SKIP() << "this kernel cannot hand a system call to a supervisor: "
                     << std::strerror(-run.set_up_error);
    }
    ASSERT_EQ(run.set_up_error, 0) << std::strerror(-run.set_up_error);
    ASSERT_EQ(run.plain, 0) << "the set-up no longer provokes the path";
    EXPECT_EQ(run.writes, 1) << "write requests";
    EXPECT_EQ(run.result.written, 0U);
    EXPECT_EQ(run.result.error, -EIO);
}

TEST(stream, reports_the_bytes_out_before_a_failure)
{
    // A file size limit lets the first write take part of the request and
    // fails the next with EFBIG.
    const temporary_file file("hello-limit");
    ASSERT_FALSE(file.path().empty()) << "no temporary file in " << temporary_root();
    int fd = open(file.path().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 40;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_NE(old_handler, SIG_ERR);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const std::string data = pattern(100);
    write_result result = write_all(fd, data.data(), data.size());

    setrlimit(RLIMIT_FSIZE, &saved);
    (void)signal(SIGXFSZ, old_handler);
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(result.written, 40U);
    EXPECT_EQ(result.error, -EFBIG);
}

// A death test's child sets an alarm first, so that a writer that never
// returns ends by SIGALRM within program_limit and the test fails, saying so.
std::string ended_by_alarm()
{
    return "(signal " + std::to_string(SIGALRM) +
           ", SIGALRM, ends a child that has not finished within " +
           std::to_string(program_limit.count()) + " s)";
}

// A broken pipe or socket ends the process by SIGPIPE, whatever disposition
// or mask it was given. The process tests show it for pipes, with hello as
// it ships; here it is a stream socket whose peer is gone, in this process,
// so that the sanitizer build watches the stream's own code do it.
enum class channel { pipe, socket };

void PrintTo(channel kind, std::ostream* out)
{
    *out << (kind == channel::pipe ? "pipe" : "socket");
}

int broken_channel(channel kind)
{
    int fds[2];
    if (kind == channel::pipe) {
        if (pipe(fds) != 0) {
            _exit(2);
        }
        close(fds[0]);
        return fds[1];
    }
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        _exit(2);
    }
    close(fds[1]);
    return fds[0];
}

std::string
broken_pipe_name(const testing::TestParamInfo<std::tuple<channel, sigpipe_setting>>& info)
{
    return testing::PrintToString(std::get<0>(info.param)) + "_sigpipe_" +
           testing::PrintToString(std::get<1>(info.param));
}

class broken_pipe : public testing::TestWithParam<std::tuple<channel, sigpipe_setting>> {};

TEST_P(broken_pipe, ends_the_process_by_sigpipe)
{
    auto [kind, setting] = GetParam();
    EXPECT_EXIT(
        {
            alarm(static_cast<unsigned>(program_limit.count()));
            set_sigpipe(setting);
            int fd = broken_channel(kind);
            write_all(fd, "Hello, world!\n", 14);
            _exit(0);
        },
        testing::KilledBySignal(SIGPIPE), "")
        << ended_by_alarm();
}

INSTANTIATE_TEST_SUITE_P(stream, broken_pipe,
                         testing::Combine(testing::Values(channel::socket),
                                          testing::Values(sigpipe_setting::default_action,
                                                          sigpipe_setting::ignored,
                                                          sigpipe_setting::blocked)),
                         broken_pipe_name);

// Refuses rt_sigprocmask from here on, so a blocked SIGPIPE stays blocked.
void forbid_unblocking()
{
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rt_sigprocmask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
        _exit(3);
    }
}

TEST(stream, a_broken_pipe_that_cannot_be_raised_still_fails_the_process)
{
    SKIP_UNDER_EMULATION("qemu-user refuses seccomp to the programs it runs, and a filter "
                         "on qemu itself would refuse the signal-mask calls it makes for its "
                         "own work");
    EXPECT_EXIT(
        {
            alarm(static_cast<unsigned>(program_limit.count()));
            set_sigpipe(sigpipe_setting::blocked);
            int fd = broken_channel(channel::pipe);
            forbid_unblocking();
            write_all(fd, "Hello, world!\n", 14);
            _exit(0);
        },
        testing::ExitedWithCode(128 + SIGPIPE), "")
        << ended_by_alarm();
}

}  // namespace
