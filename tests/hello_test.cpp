// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The built program as a process, with real descriptors and real signal
// dispositions set up the way a shell or a parent program would leave them.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/net_tstamp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/elf_notes.h"
#include "tests/helpers.h"
#include "tests/programs.h"

namespace {

using ::PrintTo;

const std::string greeting = "Hello, world!\n";

enum class input { dev_null, closed, idle_pipe, terminal };
enum class output { pipe, new_file, dev_full, closed, broken_pipe, closed_seqpacket };

struct outcome {
    std::string out;  // what reached standard output, wherever it led
    std::string err;
    int status = -1;
    bool hung = false;
};

// With 0, 1 or 2 closed in the test process a new pipe could land on one of
// them, and the set-up below would then close it by mistake.
void hold_standard_descriptors_open()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0) {
            open("/dev/null", O_RDWR);
        }
    }
}

void move_to(int from, int to)
{
    if (from != to && dup2(from, to) < 0) {
        _exit(126);
    }
}

child_process spawn_hello(const std::vector<std::string>& args,
                          const std::function<void()>& in_child)
{
    std::vector<std::string> strings{"hello"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv = c_argv(strings);
    return fork_child([&] {
        in_child();
        execv(program_under_test(), argv.data());
    });
}

// Reads both pipes to end of file, then reaps the child. A child that has not
// finished within program_limit is killed and reported as hung, so that a
// program waiting on its input, or one that spins, fails the test instead of
// stalling it.
outcome collect(pid_t pid, int out_fd, int err_fd)
{
    outcome result;
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    auto deadline = std::chrono::steady_clock::now() + program_limit;
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !result.hung) {
        if (poll(fds, 2, 100) < 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0) {
                char buffer[4096];
                ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    fds[i].fd = -1;
                }
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            result.hung = true;
            kill(pid, SIGKILL);
        }
    }
    // Both pipes may be closed by a child that goes on running.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const std::optional<int> status = wait_within(pid, std::max(left, decltype(left)::zero()));
    result.hung = result.hung || !status;
    result.status = status.value_or(-1);
    if (emulated()) {
        // qemu-user reports some fatal guest signals on standard error in a
        // line of its own; only that exact line is taken out, so anything
        // the program itself wrote there still shows.
        static const std::regex qemu_report("qemu: uncaught target signal [0-9]+ \\([^)\n]*\\) - "
                                            "(core dumped|terminating)\n");
        result.err = std::regex_replace(result.err, qemu_report, "");
    }
    return result;
}

struct scenario {
    const char* name;
    std::vector<std::string> args;
    input in;
    output out;
    sigpipe_setting signal_setting;
    int expected_signal;  // 0: a normal exit with status 0
    std::string expected_out;
    void (*also_in_child)() = nullptr;  // a further setting the program inherits
};

// Runs the scenario into result. A set-up that fails stops the test, as an
// assertion here does when the caller wraps this in ASSERT_NO_FATAL_FAILURE.
void run(const scenario& s, outcome& result)
{
    hold_standard_descriptors_open();
    pipe_ends out;
    pipe_ends err;
    pipe_ends in;
    ASSERT_TRUE(make_pipe(out));
    ASSERT_TRUE(make_pipe(err));
    ASSERT_TRUE(make_pipe(in));
    int terminal = -1;
    std::string terminal_name;
    if (s.in == input::terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0) << std::strerror(errno);
        ASSERT_EQ(grantpt(terminal), 0) << std::strerror(errno);
        ASSERT_EQ(unlockpt(terminal), 0) << std::strerror(errno);
        const char* name = ptsname(terminal);
        ASSERT_NE(name, nullptr) << std::strerror(errno);
        terminal_name = name;
    }
    const temporary_directory directory("hello-test");
    ASSERT_FALSE(directory.path().empty()) << "no temporary directory in " << temporary_root();
    const std::string file = directory.path() + "/out";
    if (s.out == output::broken_pipe) {
        close(out.read);
        out.read = -1;
    }
    // A packet socket whose peer is gone: the write fails with EPIPE, but the
    // kernel sends no SIGPIPE for this socket type.
    int seqpacket[2] = {-1, -1};
    if (s.out == output::closed_seqpacket) {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, seqpacket), 0)
            << std::strerror(errno);
        close(seqpacket[1]);
    }

    const child_process hello = spawn_hello(s.args, [&] {
        switch (s.in) {
        case input::dev_null: move_to(open("/dev/null", O_RDONLY), 0); break;
        case input::closed: close(0); break;
        case input::idle_pipe: move_to(in.read, 0); break;
        case input::terminal: move_to(open(terminal_name.c_str(), O_RDWR | O_NOCTTY), 0); break;
        }
        switch (s.out) {
        case output::pipe:
        case output::broken_pipe: move_to(out.write, 1); break;
        case output::new_file:
            move_to(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644), 1);
            break;
        case output::dev_full: move_to(open("/dev/full", O_WRONLY), 1); break;
        case output::closed: close(1); break;
        case output::closed_seqpacket: move_to(seqpacket[0], 1); break;
        }
        move_to(err.write, 2);
        set_sigpipe(s.signal_setting);
        if (s.also_in_child != nullptr) {
            s.also_in_child();
        }
    });
    ASSERT_GT(hello.pid(), 0) << "fork: " << std::strerror(errno);
    if (seqpacket[0] >= 0) {
        close(seqpacket[0]);
    }
    close(out.write);
    close(err.write);
    close(in.read);
    // in.write stays open: standard input stays an open pipe nobody writes.
    result = collect(hello.pid(), out.read >= 0 ? out.read : -1, err.read);
    if (s.out == output::new_file) {
        result.out = read_file(file);
    }
    close(out.read);
    close(err.read);
    close(in.write);
    if (terminal >= 0) {
        close(terminal);
    }
}

std::vector<std::string> many_arguments()
{
    std::vector<std::string> args;
    args.reserve(2001);
    for (int i = 0; i < 2000; ++i) {
        args.push_back("--arg" + std::to_string(i));
    }
    args.push_back(std::string(100000, 'x'));
    return args;
}

void limit_data_to_zero()
{
    const rlimit zero{0, 0};
    setrlimit(RLIMIT_DATA, &zero);
}

void limit_file_size_to_zero()
{
    const rlimit zero{0, 0};
    setrlimit(RLIMIT_FSIZE, &zero);
}

void ignore_sigxfsz_and_limit_file_size()
{
    (void)signal(SIGXFSZ, SIG_IGN);
    limit_file_size_to_zero();
}

void block_sigxfsz_and_limit_file_size()
{
    sigset_t xfsz_only;
    sigemptyset(&xfsz_only);
    sigaddset(&xfsz_only, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &xfsz_only, nullptr);
    limit_file_size_to_zero();
}

// One row a case, so the table reads as one.
// clang-format off
const scenario scenarios[] = {
    {"no_arguments",                    {},                                                  input::dev_null,  output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"option_like_arguments",           {"--help", "-h", "--version", "-n", "--", "-"},      input::dev_null,  output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"odd_arguments",                   {"", " ", "a b", "\n", "%s%n", "\xff\xfe", "Grüße"}, input::dev_null,  output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"many_long_arguments",             many_arguments(),                                    input::dev_null,  output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"standard_input_closed",           {},                                                  input::closed,    output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"standard_input_idle_pipe",        {},                                                  input::idle_pipe, output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"standard_input_terminal",         {},                                                  input::terminal,  output::pipe,             sigpipe_setting::default_action, 0,       greeting},
    {"new_file",                        {},                                                  input::dev_null,  output::new_file,         sigpipe_setting::default_action, 0,       greeting},
    {"full_device",                     {},                                                  input::dev_null,  output::dev_full,         sigpipe_setting::default_action, 0,       ""},
    {"standard_output_closed",          {},                                                  input::dev_null,  output::closed,           sigpipe_setting::default_action, 0,       ""},
    {"broken_pipe",                     {},                                                  input::dev_null,  output::broken_pipe,      sigpipe_setting::default_action, SIGPIPE, ""},
    {"broken_pipe_sigpipe_ignored",     {},                                                  input::dev_null,  output::broken_pipe,      sigpipe_setting::ignored,        SIGPIPE, ""},
    {"broken_pipe_sigpipe_blocked",     {},                                                  input::dev_null,  output::broken_pipe,      sigpipe_setting::blocked,        SIGPIPE, ""},
    // A blocked or ignored SIGPIPE is no reason to fail a write that works.
    {"sigpipe_ignored",                 {},                                                  input::dev_null,  output::pipe,             sigpipe_setting::ignored,        0,       greeting},
    {"sigpipe_blocked",                 {},                                                  input::dev_null,  output::pipe,             sigpipe_setting::blocked,        0,       greeting},
    // EPIPE ends the process by SIGPIPE also where the kernel sends none.
    {"seqpacket_peer_closed",           {},                                                  input::dev_null,  output::closed_seqpacket, sigpipe_setting::default_action, SIGPIPE, ""},
    // The executable maps no writable segment, so a data limit of 0 cannot stop it.
    {"data_limit_zero",                 {},                                                  input::dev_null,  output::pipe,             sigpipe_setting::default_action, 0,       greeting, limit_data_to_zero},
    // A file-size limit is the caller's: at SIGXFSZ's default the kernel ends
    // the process; ignored or blocked, the write fails with EFBIG, silently.
    {"file_size_limit",                 {},                                                  input::dev_null,  output::new_file,         sigpipe_setting::default_action, SIGXFSZ, "",       limit_file_size_to_zero},
    {"file_size_limit_sigxfsz_ignored", {},                                                  input::dev_null,  output::new_file,         sigpipe_setting::default_action, 0,       "",       ignore_sigxfsz_and_limit_file_size},
    {"file_size_limit_sigxfsz_blocked", {},                                                  input::dev_null,  output::new_file,         sigpipe_setting::default_action, 0,       "",       block_sigxfsz_and_limit_file_size},
};
// clang-format on

class hello : public testing::TestWithParam<scenario> {};

TEST_P(hello, behaves)
{
    const scenario& s = GetParam();
    outcome result;
    ASSERT_NO_FATAL_FAILURE(run(s, result));
    ASSERT_FALSE(result.hung) << program_under_test() << " did not finish within "
                              << program_limit.count() << " s and was killed";
    EXPECT_EQ(result.out, s.expected_out);
    EXPECT_EQ(result.err, "") << "standard error must stay empty";
    if (s.expected_signal == 0) {
        ASSERT_TRUE(WIFEXITED(result.status)) << "status " << result.status;
        EXPECT_EQ(WEXITSTATUS(result.status), 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(result.status)) << "status " << result.status;
        EXPECT_EQ(WTERMSIG(result.status), s.expected_signal);
    }
}

INSTANTIATE_TEST_SUITE_P(process, hello, testing::ValuesIn(scenarios),
                         testing::PrintToStringParamName());

// Pipes for standard output and error, standard output non-blocking and
// full; filled is what it took.
void make_full_output(pipe_ends& out, pipe_ends& err, std::size_t& filled)
{
    ASSERT_TRUE(make_pipe(out));
    ASSERT_TRUE(make_pipe(err));
    ASSERT_TRUE(fill_until_full(out.write, filled));
    ASSERT_TRUE(set_nonblocking(out.write, true));
}

// Standard output a non-blocking pipe that is full: the program must wait in
// poll, in one wait (not spin, not pause and try again, not give up),
// deliver the whole line once there is room, leave the shared O_NONBLOCK as
// it found it, and exit 0.
TEST(process, waits_on_a_full_non_blocking_pipe)
{
    hold_standard_descriptors_open();
    pipe_ends out;
    pipe_ends err;
    std::size_t filled = 0;
    ASSERT_NO_FATAL_FAILURE(make_full_output(out, err, filled));

    const child_process hello = spawn_hello({}, [&] {
        move_to(out.write, 1);
        move_to(err.write, 2);
    });
    const pid_t pid = hello.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    close(err.write);

    const std::string task = "/proc/" + std::to_string(pid);
    const bool waiting = seen_within([&] { return blocked_in(task, SYS_ppoll); });
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended without waiting for room";
    EXPECT_TRUE(waiting) << "not seen waiting in poll";
    if (waiting) {
        EXPECT_TRUE(stays_blocked_in(task, SYS_ppoll));
    }

    EXPECT_EQ(read_exactly(out.read, filled).size(), filled);
    EXPECT_EQ(read_exactly(out.read, greeting.size()), greeting);
    ASSERT_TRUE(finished_in_time(pid, status, program_under_test()));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(is_nonblocking(out.write)) << "the shared O_NONBLOCK was changed";

    close(out.write);
    ASSERT_TRUE(set_nonblocking(out.read, true));
    char rest[16];
    EXPECT_EQ(read(out.read, rest, sizeof rest), 0) << "more output than the line";
    EXPECT_EQ(read_exactly(err.read, 1), "");
    close(out.read);
    close(err.read);
}

// A debugger attached to the program while it waits, and one reading the
// core it then writes, finds its symbols and unwinds its stack to _start:
// from the executable itself where it keeps them, and where it ships
// stripped, from the debug file beside it, which the debugger finds by the
// build id under its debug file directory, as it finds a distribution's.
TEST(process, a_debugger_unwinds_it_to_its_entry_point)
{
    SKIP_UNDER_EMULATION("a debugger would attach to qemu, not to the program");
    if (!is_executable(GDB_PATH)) {
        GTEST_SKIP() << "gdb is not installed: apt-get install gdb";
    }
    const temporary_directory debug_files("hello-debug-files");
    ASSERT_FALSE(debug_files.path().empty());
    const std::string debug = read_file(std::string(program_under_test()) + ".debug");
    if (!debug.empty()) {
        const std::string path = elf::build_id_path(elf::build_id_of(debug));
        ASSERT_FALSE(path.empty()) << "the debug file has no build id";
        std::filesystem::create_directories(
            std::filesystem::path(debug_files.path() + "/" + path).parent_path());
        std::ofstream(debug_files.path() + "/" + path, std::ios::binary) << debug;
    }
    hold_standard_descriptors_open();
    pipe_ends out;
    pipe_ends err;
    std::size_t filled = 0;
    ASSERT_NO_FATAL_FAILURE(make_full_output(out, err, filled));
    const child_process hello = spawn_hello({}, [&] {
        move_to(out.write, 1);
        move_to(err.write, 2);
    });
    ASSERT_GT(hello.pid(), 0) << "fork: " << std::strerror(errno);
    close(err.write);
    const std::string task = "/proc/" + std::to_string(hello.pid());
    const bool waiting = seen_within([&] { return blocked_in(task, SYS_ppoll); });
    ASSERT_TRUE(waiting) << "not seen waiting in poll";

    // Attached, and then on the core it writes of the program, as a crash
    // tool reads one.
    const std::string core = debug_files.path() + "/hello.core";
    const std::vector<std::string> gdb = {GDB_PATH,
                                          "-batch",
                                          "-nx",
                                          "-iex",
                                          "set debug-file-directory " + debug_files.path(),
                                          "-ex",
                                          "set backtrace past-main on"};
    std::vector<std::string> attached = gdb;
    attached.insert(attached.end(),
                    {"-ex", "bt", "-ex", "gcore " + core, "-p", std::to_string(hello.pid())});
    std::vector<std::string> on_core = gdb;
    on_core.insert(on_core.end(), {"-ex", "bt", program_under_test(), core});
    for (const std::vector<std::string>* argv : {&attached, &on_core}) {
        temporary_file trace("hello-gdb");
        ASSERT_FALSE(trace.path().empty());
        const run_result run = run_program(*argv, trace.path(), true);
        ASSERT_TRUE(run.status) << run.failure;
        const std::string said = read_file(trace.path());
        if (said.find("ptrace: Operation not permitted") != std::string::npos) {
            GTEST_SKIP() << "gdb may not attach to the program here: " << said;
        }
        const std::string how = argv == &attached ? "attached: " : "on its core: ";
        // Its symbols at least; where it ships, the debug file has its
        // lines too. Another build has them as its flags ask (None: none).
        EXPECT_NE(said.find(debug.empty() ? " main ()" : " main () at "), std::string::npos)
            << how << said;
        EXPECT_NE(said.find(" in _start ()"), std::string::npos) << how << said;
    }
    close(out.read);
    close(out.write);
    close(err.read);
}

// However a test leaves the scope that started a program, a failed
// assertion returning from it or an exception unwinding it, the program
// ends with the scope and is reaped: here one that spins, and would never
// end by itself.
TEST(process, a_program_a_test_starts_ends_with_its_scope)
{
    const auto spin = [] {
        return fork_child([] {
            char name[] = "hello";
            char* argv[] = {name, nullptr};
            execv(SPINNING_HELLO_PATH, argv);
        });
    };
    pid_t returned = -1;
    // A failed ASSERT_* is a return from the function it is in.
    [&] {
        const child_process spinning = spin();
        returned = spinning.pid();
    }();
    pid_t thrown = -1;
    try {
        const child_process spinning = spin();
        thrown = spinning.pid();
        throw std::runtime_error("leaves the scope");
    } catch (const std::runtime_error&) {
    }
    for (const pid_t pid : {returned, thrown}) {
        ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << pid << " is still a child of the test";
        EXPECT_EQ(errno, ECHILD);
    }
}

// Standard output a full non-blocking pipe whose open file description
// another process shares and keeps changing, as a shell doing job control
// or an event loop does: it clears O_NONBLOCK and sets it again, as fast as
// it can, while the program waits. Whatever the flags say when the program
// looks at them, they may have said otherwise when it wrote, and the line
// must arrive whole, once, with status 0. The window is narrow, so this is
// run many times.
TEST(process, delivers_while_another_process_flips_o_nonblock)
{
    hold_standard_descriptors_open();
    constexpr int runs = 40;
    int lost = 0;
    for (int run = 0; run < runs; ++run) {
        pipe_ends out;
        pipe_ends err;
        std::size_t filled = 0;
        ASSERT_NO_FATAL_FAILURE(make_full_output(out, err, filled));
        const int blocking = fcntl(out.write, F_GETFL) & ~O_NONBLOCK;
        child_process flipper = fork_child([&] {
            for (;;) {
                fcntl(out.write, F_SETFL, blocking);
                fcntl(out.write, F_SETFL, blocking | O_NONBLOCK);
            }
        });
        ASSERT_GT(flipper.pid(), 0) << "fork: " << std::strerror(errno);
        const child_process hello = spawn_hello({}, [&] {
            move_to(out.write, 1);
            move_to(err.write, 2);
        });
        ASSERT_GT(hello.pid(), 0) << "fork: " << std::strerror(errno);
        close(err.write);
        // Time to meet the full pipe and the flipping before there is room.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(read_exactly(out.read, filled).size(), filled);
        int status = 0;
        ASSERT_TRUE(finished_in_time(hello.pid(), status, program_under_test()));
        flipper.end();
        close(out.write);
        std::string rest;
        char buffer[64];
        for (ssize_t n = 0; (n = read(out.read, buffer, sizeof buffer)) > 0;) {
            rest.append(buffer, static_cast<std::size_t>(n));
        }
        lost += rest != greeting ? 1 : 0;
        EXPECT_EQ(rest, greeting) << "run " << run;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(read_exactly(err.read, 1), "");
        close(out.read);
        close(err.read);
    }
    EXPECT_EQ(lost, 0) << "the line was lost in " << lost << " of " << runs << " runs";
}

// The CPU time a process has used so far, in clock ticks: utime and stime,
// fields 14 and 15 of /proc/PID/stat, counted after the parenthesised name.
long cpu_ticks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    fields >> user >> system;
    return user + system;
}

// A connected loopback TCP pair whose sender has one unread software transmit
// timestamp on its error queue. poll on it then reports POLLERR at once and
// for as long as the entry stays, with no POLLOUT while the buffers are full.
struct tcp_pair {
    int sender = -1;
    int receiver = -1;
};

// A connected loopback TCP pair with fixed buffers, so that the kernel does
// not grow them while the program waits and let the line in early.
void connect_tcp_pair(tcp_pair& pair)
{
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0) << std::strerror(errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    ASSERT_EQ(bind(listener, generic, length), 0) << std::strerror(errno);
    ASSERT_EQ(listen(listener, 1), 0) << std::strerror(errno);
    ASSERT_EQ(getsockname(listener, generic, &length), 0) << std::strerror(errno);
    pair.sender = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(pair.sender, 0) << std::strerror(errno);
    const int buffer_size = 65536;
    ASSERT_EQ(setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &buffer_size, sizeof buffer_size), 0);
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_SNDBUF, &buffer_size, sizeof buffer_size), 0);
    ASSERT_EQ(connect(pair.sender, generic, length), 0) << std::strerror(errno);
    pair.receiver = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(pair.receiver, 0) << std::strerror(errno);
    close(listener);
}

void tcp_pair_with_error_queue_entry(tcp_pair& pair)
{
    ASSERT_NO_FATAL_FAILURE(connect_tcp_pair(pair));
    int stamping =
        SOF_TIMESTAMPING_TX_SOFTWARE | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_TSONLY;
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_TIMESTAMPING, &stamping, sizeof stamping), 0);
    ASSERT_EQ(send(pair.sender, "xx", 2, 0), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stamping = 0;
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_TIMESTAMPING, &stamping, sizeof stamping), 0);
    ASSERT_EQ(read_exactly(pair.receiver, 2), "xx");
}

// A socket settles for a while after it first looks full, taking a little
// more; it is full when a pause leaves no more room.
void fill_connection(int fd, std::size_t& filled)
{
    ASSERT_TRUE(fill_until_full(fd, filled));
    for (std::size_t more = 1; more > 0;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(fill_until_full(fd, more));
        filled += more;
    }
}

bool error_queue_has_entry(int fd)
{
    char data[64];
    char control[512];
    iovec vector{data, sizeof data};
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    return recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) >= 0;
}

// What a child cost while it waited: its share of one CPU and its wake-ups a
// second; `ended` if it stopped waiting instead.
struct waiting_cost {
    double cpu_share = 0;
    double wakeups_per_second = 0;
    bool ended = false;
};

// A waiting program that pauses as it should (growing to a tenth of a second
// once a wait has let no byte out) wakes about ten times a second; a fixed
// short pause would wake hundreds of times.
constexpr double most_wakeups_per_second = 15;

// Lets a waiting child settle, then measures it over a second. It has
// settled once its CPU time stands still for a fifth of a second, up to
// five seconds: starting takes a program no time natively, but takes
// qemu-user's translation of it a while, and longer on a busy machine, all
// of which would otherwise be counted as its waiting.
waiting_cost cost_while_waiting(pid_t pid)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int still = 0, tries = 0; still < 4 && tries < 100; ++tries) {
        const long before = cpu_ticks(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        still = cpu_ticks(pid) == before ? still + 1 : 0;
    }
    const long ticks_before = cpu_ticks(pid);
    const long switches_before = sleeps_of("/proc/" + std::to_string(pid));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long ticks = cpu_ticks(pid) - ticks_before;
    const long switches = sleeps_of("/proc/" + std::to_string(pid)) - switches_before;
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    waiting_cost cost;
    int status = 0;
    cost.ended = waitpid(pid, &status, WNOHANG) != 0 || switches_before < 0;
    cost.cpu_share =
        static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / waited;
    cost.wakeups_per_second = static_cast<double>(switches) / waited;
    return cost;
}

void expect_cheap(const waiting_cost& cost)
{
    EXPECT_LT(cost.cpu_share, 0.05)
        << "used " << cost.cpu_share * 100 << "% of a CPU while waiting";
    EXPECT_LE(cost.wakeups_per_second, most_wakeups_per_second)
        << "woke " << cost.wakeups_per_second << " times a second while waiting";
}

// What a sandbox may refuse the program: the system calls a seccomp filter
// answers with an errno, those it kills the program for making, and
// descriptors, where a limit of 0 makes the kernel refuse ppoll with EINVAL
// (nfds is over it) though none is opened.
struct sandbox {
    std::vector<std::string> refused;  // names, as tests/sandboxed.cpp takes them
    int error;
    bool no_descriptors;
    std::vector<std::string> fatal = {};
};

// The audit architecture the kernel reports to a seccomp filter for a
// process of hello's own architecture that it runs itself (<linux/audit.h>:
// the ELF machine, flagged little-endian and 64-bit where it is so).
constexpr unsigned long own_audit_architecture =
    static_cast<unsigned long>(HELLO_ELF_MACHINE) |
    (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __AUDIT_ARCH_LE : 0UL) |
    (sizeof(long) == 8 ? __AUDIT_ARCH_64BIT : 0UL);

// One of hello's own system calls, by its number in the target's
// <sys/syscall.h>, as tests/sandboxed.cpp takes it: the filter meets it
// only where this kernel runs hello itself. Under qemu-user it meets the
// host's calls that qemu makes instead, where the _time64 calls are the
// host's plain 64-bit ones and cannot be refused alone.
std::string own_call(long number)
{
    return std::to_string(own_audit_architecture) + ":" + std::to_string(number);
}

bool refuses_own_calls(const sandbox& box)
{
    const auto own = [](const std::string& name) { return name.find(':') != std::string::npos; };
    return std::any_of(box.refused.begin(), box.refused.end(), own) ||
           std::any_of(box.fatal.begin(), box.fatal.end(), own);
}

// The program run once in the sandbox, refused the call named (with EPERM):
// whether the runner could set its filter, and what came out, standard
// error with standard output. A run that cannot be made at all fails the
// test, and its reason is what came out.
struct sandbox_probe {
    bool filtered = false;
    std::string said;
};

sandbox_probe probe_sandbox(const std::string& refused)
{
    temporary_file output("hello-sandbox-probe");
    if (output.path().empty()) {
        return {false, "no temporary file for the probe"};
    }
    const run_result run =
        run_program({SANDBOXED_PATH, std::to_string(EPERM), refused, program_under_test()},
                    output.path(), true);
    if (!run.status) {
        ADD_FAILURE() << run.failure;
        return {false, run.failure};
    }
    return {!(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 125), read_file(output.path())};
}

// Why a filter cannot refuse hello its own calls here, or "" where it can.
// Seen, not assumed: refused its own write, hello must write nothing.
std::string why_own_calls_cannot_be_refused()
{
    const sandbox_probe probe = probe_sandbox(own_call(SYS_write));
    if (!probe.filtered) {
        return "this machine's kernel does not run the program itself: " + probe.said;
    }
    if (probe.said == greeting) {
        return "the program's calls do not reach the kernel as its own architecture's (under "
               "qemu-user they are the host's); the process_native test runs this case where "
               "the kernel runs the program itself";
    }
    return "";
}

// Why the sandbox runner cannot set a filter here, or "" where it can.
// Seen, not assumed: in a cross build it is the machine's own program, and
// its filter meets the calls qemu makes; but where it is itself run under
// qemu-user (a chroot of another architecture, run through binfmt_misc),
// qemu refuses seccomp to it, and it says so with status 125.
std::string why_the_sandbox_cannot_run()
{
    static const std::string reason = [] {
        const sandbox_probe probe = probe_sandbox("getrusage");
        if (probe.filtered) {
            return std::string();
        }
        return "the sandbox runner cannot set a seccomp filter here" +
               std::string(emulated() ? " (under qemu-user, which refuses seccomp to the "
                                        "programs it runs)"
                                      : "") +
               ": " + probe.said;
    }();
    return reason;
}

// Starts the program in the sandbox: the filter through the sandboxed
// runner, which is the machine's own program even under emulation, so that
// there it filters the calls qemu makes for the program.
child_process spawn_in(const sandbox& box, const std::function<void()>& in_child)
{
    std::vector<std::string> strings;
    const auto joined = [](const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& name : names) {
            list += (list.empty() ? "" : ",") + name;
        }
        return list;
    };
    // The runner starts hello with its path as argv[0], which it does not
    // read; one runner may start another, whose filter is added to the
    // first's.
    if (!box.fatal.empty()) {
        strings = {SANDBOXED_PATH, "kill", joined(box.fatal)};
    }
    if (!box.refused.empty()) {
        strings.insert(strings.end(),
                       {SANDBOXED_PATH, std::to_string(box.error), joined(box.refused)});
    }
    if (!strings.empty()) {
        strings.push_back(program_under_test());
    }
    std::vector<char*> argv = c_argv(strings);
    return fork_child([&] {
        in_child();
        if (box.no_descriptors) {
            const rlimit zero{0, 0};
            if (setrlimit(RLIMIT_NOFILE, &zero) != 0) {
                _exit(125);
            }
        }
        if (strings.empty()) {
            char name[] = "hello";
            char* plain[] = {name, nullptr};
            execv(program_under_test(), plain);
        } else {
            execv(SANDBOXED_PATH, argv.data());
        }
    });
}

// Standard output that takes nothing for a while. Where waiting is the
// program's to do (a non-blocking descriptor, or one whose flags it may not
// read, where giving up would lose the line) it waits cheaply, also where a
// sandbox refuses the wait or the usual ways to pause, and delivers once the
// reader reads; it leaves the descriptor's flags and a socket's error queue
// to their owner. Where the descriptor blocks and its owner set a limit on
// that (SO_SNDTIMEO), the write that ran out of time has failed: the
// program ends at once, silently, with status 0, as a single write(2)
// would. Where every attempt is interrupted without anything having slept,
// it carries on cheaply for as long as that lasts. Only where it has no way
// left to sleep does it give up.
enum class stuck_output {
    full_pipe,        // non-blocking
    socket_in_error,  // non-blocking, full, poll reports POLLERR and no room
    unix_stream,      // blocking, full, with a send limit
    unix_datagram,
    tcp,
    pipe,  // blocking, with room
};
enum class then { delivers, gives_up, keeps_trying };

struct stuck_case {
    const char* name;
    sandbox box;
    stuck_output kind;
    then expected;
};

struct stuck_ends {
    int sender = -1;  // the program's standard output
    int receiver = -1;
    std::size_t filled = 0;  // in the way before the line
};

void make_socket_in_error(stuck_ends& ends)
{
    tcp_pair pair;
    ASSERT_NO_FATAL_FAILURE(tcp_pair_with_error_queue_entry(pair));
    ends.sender = pair.sender;
    ends.receiver = pair.receiver;
    ASSERT_NO_FATAL_FAILURE(fill_connection(ends.sender, ends.filled));
    ASSERT_TRUE(set_nonblocking(ends.sender, true));
    pollfd probe{ends.sender, POLLOUT, 0};
    ASSERT_EQ(poll(&probe, 1, 0), 1);
    ASSERT_EQ(probe.revents & (POLLERR | POLLOUT), POLLERR) << "the set-up no longer provokes it";
    ASSERT_EQ(write(ends.sender, greeting.data(), greeting.size()), -1);
    ASSERT_EQ(errno, EAGAIN);
}

void make_socket_with_send_limit(stuck_output kind, stuck_ends& ends)
{
    if (kind == stuck_output::tcp) {
        tcp_pair connection;
        ASSERT_NO_FATAL_FAILURE(connect_tcp_pair(connection));
        ends.sender = connection.sender;
        ends.receiver = connection.receiver;
    } else {
        int pair[2] = {-1, -1};
        const int type = kind == stuck_output::unix_stream ? SOCK_STREAM : SOCK_DGRAM;
        ASSERT_EQ(socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair), 0) << std::strerror(errno);
        ends.sender = pair[0];
        ends.receiver = pair[1];
    }
    ASSERT_NO_FATAL_FAILURE(fill_connection(ends.sender, ends.filled));
    const timeval limit{0, 200'000};
    ASSERT_EQ(setsockopt(ends.sender, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit), 0)
        << std::strerror(errno);
    ASSERT_FALSE(is_nonblocking(ends.sender));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(write(ends.sender, greeting.data(), greeting.size()), -1)
        << "the set-up no longer provokes it";
    ASSERT_EQ(errno, EAGAIN) << "the set-up no longer provokes it";
    ASSERT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150))
        << "the write failed without blocking first";
}

void make_stuck_output(stuck_output kind, stuck_ends& ends)
{
    pipe_ends pipe;
    switch (kind) {
    case stuck_output::full_pipe:
    case stuck_output::pipe:
        ASSERT_TRUE(make_pipe(pipe));
        ends.sender = pipe.write;
        ends.receiver = pipe.read;
        if (kind == stuck_output::full_pipe) {
            ASSERT_TRUE(fill_until_full(ends.sender, ends.filled));
            ASSERT_TRUE(set_nonblocking(ends.sender, true));
        }
        break;
    case stuck_output::socket_in_error: ASSERT_NO_FATAL_FAILURE(make_socket_in_error(ends)); break;
    case stuck_output::unix_stream:
    case stuck_output::unix_datagram:
    case stuck_output::tcp: ASSERT_NO_FATAL_FAILURE(make_socket_with_send_limit(kind, ends)); break;
    }
}

class when_output_is_stuck : public testing::TestWithParam<stuck_case> {};

TEST_P(when_output_is_stuck, the_program_waits_only_where_it_may)
{
    const stuck_case& c = GetParam();
    if (c.kind == stuck_output::socket_in_error) {
        SKIP_UNDER_EMULATION(
            "SO_TIMESTAMPING, which makes the error-queue entry, is not passed through");
    }
    if (c.box.no_descriptors) {
        SKIP_UNDER_EMULATION("a descriptor limit of 0 stops it opening the program");
    }
    if (!c.box.refused.empty() || !c.box.fatal.empty()) {
        const std::string reason = why_the_sandbox_cannot_run();
        if (!reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
    if (refuses_own_calls(c.box)) {
        const std::string reason = why_own_calls_cannot_be_refused();
        if (!reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
    hold_standard_descriptors_open();
    stuck_ends ends;
    ASSERT_NO_FATAL_FAILURE(make_stuck_output(c.kind, ends));
    const bool was_nonblocking = is_nonblocking(ends.sender);
    pipe_ends err;
    ASSERT_TRUE(make_pipe(err));

    const child_process hello = spawn_in(c.box, [&] {
        move_to(ends.sender, 1);
        move_to(err.write, 2);
    });
    const pid_t pid = hello.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    close(err.write);
    int status = 0;
    if (c.expected == then::gives_up) {
        // The reader does not read: only the program's own giving up ends it.
        const outcome result = collect(pid, -1, err.read);
        ASSERT_FALSE(result.hung) << "went on where the write had failed or could only spin";
        status = result.status;
        EXPECT_EQ(result.err, "") << "standard error must stay empty";
    } else {
        const waiting_cost cost = cost_while_waiting(pid);
        ASSERT_FALSE(cost.ended) << "gave up where it should carry on";
        expect_cheap(cost);
        if (c.expected == then::delivers) {
            EXPECT_EQ(read_exactly(ends.receiver, ends.filled).size(), ends.filled);
            EXPECT_EQ(read_exactly(ends.receiver, greeting.size()), greeting);
        } else {
            kill(pid, SIGKILL);
        }
        ASSERT_TRUE(finished_in_time(pid, status, program_under_test()));
        EXPECT_EQ(read_exactly(err.read, 1), "") << "standard error must stay empty";
    }
    if (c.expected != then::keeps_trying) {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(is_nonblocking(ends.sender), was_nonblocking) << "the shared O_NONBLOCK was changed";
    if (c.kind == stuck_output::socket_in_error) {
        EXPECT_TRUE(error_queue_has_entry(ends.sender)) << "the error queue entry was taken";
    }
    // Nothing but the line, and only where it was to be delivered.
    if (c.expected != then::delivers) {
        read_exactly(ends.receiver, ends.filled);
    }
    close(ends.sender);
    ASSERT_TRUE(set_nonblocking(ends.receiver, true));
    char rest[16];
    EXPECT_LE(read(ends.receiver, rest, sizeof rest), 0) << "more output than was written";
    close(ends.receiver);
    close(err.read);
}

// clang-format off
const stuck_case stuck_cases[] = {
    {"socket_in_error",                        {{}, 0, false},                                                      stuck_output::socket_in_error,  then::delivers},
    {"socket_in_error_nanosleep_refused",      {{"nanosleep"}, EPERM, false},                                       stuck_output::socket_in_error,  then::delivers},
    {"socket_in_error_only_ppoll_sleeps",      {{"nanosleep", "clock_nanosleep"}, ENOSYS, false},                   stuck_output::socket_in_error,  then::delivers},
    {"full_pipe_descriptor_limit_zero",        {{}, 0, true},                                                       stuck_output::full_pipe,        then::delivers},
    {"full_pipe_ppoll_refused_enosys",         {{"ppoll", "poll"}, ENOSYS, false},                                  stuck_output::full_pipe,        then::delivers},
    {"full_pipe_ppoll_refused_eperm",          {{"ppoll"}, EPERM, false},                                           stuck_output::full_pipe,        then::delivers},
    {"full_pipe_ppoll_and_nanosleep_refused",  {{"ppoll", "nanosleep"}, EPERM, false},                              stuck_output::full_pipe,        then::delivers},
    {"full_pipe_every_wait_interrupted",       {{"ppoll"}, EINTR, false},                                           stuck_output::full_pipe,        then::delivers},
    {"full_pipe_only_nanosleep_sleeps",        {{"ppoll", "poll", "clock_nanosleep"}, EPERM, false},                stuck_output::full_pipe,        then::delivers},
    {"full_pipe_no_way_to_sleep",              {{"ppoll", "nanosleep", "clock_nanosleep"}, EPERM, false},           stuck_output::full_pipe,        then::gives_up},
    {"send_limit_unix_stream",                 {{}, 0, false},                                                      stuck_output::unix_stream,      then::gives_up},
    {"send_limit_unix_datagram",               {{}, 0, false},                                                      stuck_output::unix_datagram,    then::gives_up},
    {"send_limit_tcp",                         {{}, 0, false},                                                      stuck_output::tcp,              then::gives_up},
    {"send_limit_flags_unreadable",            {{"fcntl"}, EPERM, false},                                           stuck_output::unix_stream,      then::delivers},
    // Nor can it tell, where it may not count its sleeps, whether the write
    // that failed had blocked.
    {"send_limit_sleeps_uncounted",            {{"getrusage"}, EPERM, false},                                       stuck_output::unix_stream,      then::delivers},
    {"every_write_interrupted",                {{"write"}, EINTR, false},                                           stuck_output::pipe,             then::keeps_trying},
    {"every_write_and_nanosleep_interrupted",  {{"write", "nanosleep"}, EINTR, false},                              stuck_output::pipe,             then::keeps_trying},
    {"every_call_interrupted",                 {{"write", "nanosleep", "clock_nanosleep", "ppoll"}, EINTR, false},  stuck_output::pipe,             then::gives_up},
#ifdef SYS_ppoll_time64
    // Where long is 32 bits, a kernel older than Linux 5.1 answers the
    // _time64 calls ENOSYS: the old calls, 32-bit time, wait and sleep
    // instead, each alone too. A sandbox's EPERM is no such answer, and gets
    // no second try.
    {"full_pipe_time64_absent",                {{own_call(SYS_ppoll_time64), own_call(SYS_clock_nanosleep_time64)}, ENOSYS, false},
                                                                                                                stuck_output::full_pipe,        then::delivers},
    {"full_pipe_time64_absent_only_ppoll",     {{own_call(SYS_ppoll_time64), own_call(SYS_clock_nanosleep_time64),
                                                 own_call(SYS_clock_nanosleep), own_call(SYS_nanosleep)}, ENOSYS, false},
                                                                                                                stuck_output::full_pipe,        then::delivers},
    {"full_pipe_time64_absent_only_clock_nanosleep",
                                               {{own_call(SYS_ppoll_time64), own_call(SYS_ppoll),
                                                 own_call(SYS_clock_nanosleep_time64), own_call(SYS_nanosleep)}, ENOSYS, false},
                                                                                                                stuck_output::full_pipe,        then::delivers},
    {"full_pipe_time64_and_nanosleep_refused", {{own_call(SYS_ppoll_time64), own_call(SYS_clock_nanosleep_time64),
                                                 own_call(SYS_nanosleep)}, EPERM, false},                           stuck_output::full_pipe,        then::gives_up},
    // nanosleep, alone, sleeps on 32-bit time of its own.
    {"full_pipe_time64_only_nanosleep_sleeps", {{own_call(SYS_ppoll_time64), own_call(SYS_ppoll),
                                                 own_call(SYS_clock_nanosleep_time64), own_call(SYS_clock_nanosleep)}, EPERM, false},
                                                                                                                stuck_output::full_pipe,        then::delivers},
    // Sandboxes made from C-library programs allow clock_nanosleep_time64
    // and may kill for nanosleep, so that comes last.
    {"full_pipe_time64_sleeps_before_nanosleep",
                                               {{own_call(SYS_ppoll_time64), own_call(SYS_ppoll)}, EPERM, false, {own_call(SYS_nanosleep)}},
                                                                                                                stuck_output::full_pipe,        then::delivers},
#endif
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(process, when_output_is_stuck, testing::ValuesIn(stuck_cases),
                         testing::PrintToStringParamName());

// A container's entrypoint is PID 1 of its namespace, and the kernel never
// delivers to init a signal at its default action that init sends itself. So
// there a broken pipe cannot kill the program; it must still not look like
// success, and ends with the status a shell shows for SIGPIPE, 128 + 13.
struct as_init_case {
    const char* name;
    bool broken;
    int expected_status;
    std::string expected_out;
};

void run_as_init(const as_init_case& c, outcome& result)
{
    hold_standard_descriptors_open();
    pipe_ends out;
    pipe_ends err;
    ASSERT_TRUE(make_pipe(out));
    ASSERT_TRUE(make_pipe(err));
    if (c.broken) {
        close(out.read);
        out.read = -1;
    }
    std::vector<std::string> strings{"hello"};
    std::vector<char*> argv = c_argv(strings);
    auto start = [&]() {
        // Its parent is outside its PID namespace, so it sees none.
        end_with_parent(0);
        move_to(out.write, 1);
        move_to(err.write, 2);
        set_sigpipe(sigpipe_setting::default_action);
        execv(program_under_test(), argv.data());
        _exit(127);
    };
    // The first process of a new PID namespace is that namespace's init. A
    // user namespace of its own lets an unprivileged test make one.
    std::vector<char> stack(std::size_t{256} * 1024);
    const child_process init(clone(
        [](void* run) {
            (*static_cast<decltype(start)*>(run))();
            return 0;
        },
        stack.data() + stack.size(), CLONE_NEWUSER | CLONE_NEWPID | SIGCHLD, &start));
    const pid_t pid = init.pid();
    if (pid < 0 && (errno == EPERM || errno == EINVAL || errno == ENOSPC || errno == EUSERS)) {
        GTEST_SKIP() << "no new user and PID namespace here: " << std::strerror(errno);
    }
    ASSERT_GT(pid, 0) << "clone: " << std::strerror(errno);
    close(out.write);
    close(err.write);
    result = collect(pid, out.read, err.read);
    if (out.read >= 0) {
        close(out.read);
    }
    close(err.read);
}

class as_pid_1 : public testing::TestWithParam<as_init_case> {};

TEST_P(as_pid_1, behaves)
{
    SKIP_UNDER_EMULATION("qemu-user as init waits for ever for the fatal signal it sends "
                         "itself, which the kernel does not deliver to init");
    const as_init_case& c = GetParam();
    outcome result;
    ASSERT_NO_FATAL_FAILURE(run_as_init(c, result));
    if (IsSkipped()) {
        return;
    }
    ASSERT_FALSE(result.hung) << "the program did not finish";
    EXPECT_EQ(result.out, c.expected_out);
    EXPECT_EQ(result.err, "") << "standard error must stay empty";
    ASSERT_TRUE(WIFEXITED(result.status)) << "status " << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), c.expected_status);
}

const as_init_case as_init_cases[] = {
    {"pipe", false, 0, greeting},
    {"broken_pipe", true, 128 + SIGPIPE, ""},
};
INSTANTIATE_TEST_SUITE_P(process, as_pid_1, testing::ValuesIn(as_init_cases),
                         testing::PrintToStringParamName());

// With a one-page stack limit and no address randomisation, arguments that
// fill that page leave the program little or no stack beyond them, below
// them where the stack grows down, above them on PA-RISC, where it grows
// up. hello leaves the argument block as the kernel wrote it and runs
// beyond it, so it needs what its call chain takes beyond the least a
// program on the start-up can do: it must run wherever that reference still
// runs with stack_budget bytes more of environment: 256 bytes, and the
// ABI's smallest frame for each of the four calls hello makes beyond the
// reference's on that path (the line's printing, write_all, its write and
// the exit's). Unoptimised, the chain takes more.
constexpr std::size_t stack_budget = 256 + 4 * HELLO_SMALLEST_FRAME;

// Nothing where it did not finish within program_limit.
std::optional<int> run_with_one_page_stack(const char* path, std::size_t padding)
{
    std::string variable = "P=" + std::string(padding, 'x');
    const child_process child = fork_child([&] {
        move_to(open("/dev/null", O_WRONLY), 1);
        const rlimit one_page{4096, 4096};
        setrlimit(RLIMIT_STACK, &one_page);
        personality(ADDR_NO_RANDOMIZE);
        char name[] = "hello";
        char* argv[] = {name, nullptr};
        char* envp[] = {variable.data(), nullptr};
        execve(path, argv, envp);
    });
    return wait_within(child.pid(), program_limit);
}

TEST(process, runs_on_a_one_page_stack_with_little_left)
{
    SKIP_UNDER_EMULATION("qemu-user gives the program a stack of its own making");
#ifndef HELLO_OPTIMIZED
    GTEST_SKIP() << "unoptimised, the call chain is larger than the budget";
#endif
    int compared = 0;
    for (std::size_t padding = 0; padding <= 4096; padding += 8) {
        const std::optional<int> reference =
            run_with_one_page_stack(STACK_REFERENCE_PATH, padding + stack_budget);
        ASSERT_TRUE(reference) << STACK_REFERENCE_PATH << " did not finish within "
                               << program_limit.count() << " s";
        if (*reference != 0) {
            continue;
        }
        ++compared;
        const std::optional<int> status = run_with_one_page_stack(program_under_test(), padding);
        ASSERT_TRUE(status) << program_under_test() << " did not finish within "
                            << program_limit.count() << " s with " << padding
                            << " bytes of environment";
        EXPECT_EQ(*status, 0) << "with " << padding << " bytes of environment";
    }
    ASSERT_GT(compared, 0) << "the reference never ran";
}

}  // namespace
