// SPDX-License-Identifier: MIT
// The built program as a process, with real descriptors and real signal
// dispositions set up the way a shell or a parent program would leave them.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/net_tstamp.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures.h"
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

pid_t spawn_hello(const std::vector<std::string>& args, const std::function<void()>& in_child)
{
    std::vector<std::string> strings{"hello"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv = c_argv(strings);
    pid_t pid = fork();
    if (pid == 0) {
        in_child();
        execv(HELLO_PATH, argv.data());
        _exit(127);
    }
    return pid;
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
#ifdef HELLO_EMULATED
    // qemu-user reports some fatal guest signals on standard error in a line
    // of its own; only that exact line is taken out, so anything the
    // program itself wrote there still shows.
    static const std::regex qemu_report("qemu: uncaught target signal [0-9]+ \\([^)\n]*\\) - "
                                        "(core dumped|terminating)\n");
    result.err = std::regex_replace(result.err, qemu_report, "");
#endif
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

    pid_t pid = spawn_hello(s.args, [&] {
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
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    if (seqpacket[0] >= 0) {
        close(seqpacket[0]);
    }
    close(out.write);
    close(err.write);
    close(in.read);
    // in.write stays open: standard input stays an open pipe nobody writes.
    result = collect(pid, out.read >= 0 ? out.read : -1, err.read);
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
    // The image maps no writable segment, so a data limit of 0 cannot stop it.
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
    ASSERT_FALSE(result.hung) << HELLO_PATH << " did not finish within " << program_limit.count()
                              << " s and was killed";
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
// poll (not spin, not give up), deliver the whole line once there is room,
// leave the shared O_NONBLOCK as it found it, and exit 0.
TEST(process, waits_on_a_full_non_blocking_pipe)
{
    hold_standard_descriptors_open();
    pipe_ends out;
    pipe_ends err;
    std::size_t filled = 0;
    ASSERT_NO_FATAL_FAILURE(make_full_output(out, err, filled));

    pid_t pid = spawn_hello({}, [&] {
        move_to(out.write, 1);
        move_to(err.write, 2);
    });
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    close(err.write);

    const std::string task = "/proc/" + std::to_string(pid);
    bool waiting = false;
    for (int tries = 0; tries < 2000 && !waiting; ++tries) {
        waiting = blocked_in(task, SYS_ppoll);
        if (!waiting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended without waiting for room";
    EXPECT_TRUE(waiting) << "not seen waiting in poll";

    EXPECT_EQ(read_exactly(out.read, filled).size(), filled);
    EXPECT_EQ(read_exactly(out.read, greeting.size()), greeting);
    ASSERT_TRUE(finished_in_time(pid, status, HELLO_PATH));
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

void tcp_pair_with_error_queue_entry(tcp_pair& pair)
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
    // Fixed buffers, so that the kernel does not grow them while the program
    // waits and let the line in early.
    const int buffer_size = 65536;
    ASSERT_EQ(setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &buffer_size, sizeof buffer_size), 0);
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_SNDBUF, &buffer_size, sizeof buffer_size), 0);
    ASSERT_EQ(connect(pair.sender, generic, length), 0) << std::strerror(errno);
    pair.receiver = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(pair.receiver, 0) << std::strerror(errno);
    close(listener);

    int stamping =
        SOF_TIMESTAMPING_TX_SOFTWARE | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_TSONLY;
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_TIMESTAMPING, &stamping, sizeof stamping), 0);
    ASSERT_EQ(send(pair.sender, "xx", 2, 0), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stamping = 0;
    ASSERT_EQ(setsockopt(pair.sender, SOL_SOCKET, SO_TIMESTAMPING, &stamping, sizeof stamping), 0);
    ASSERT_EQ(read_exactly(pair.receiver, 2), "xx");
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

// Lets a waiting child go on for a while, then gives back the share of one
// CPU it used meanwhile, or -1 if it ended instead of waiting.
double cpu_share_while_waiting(pid_t pid, std::chrono::milliseconds period)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long ticks_before = cpu_ticks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(period);
    const long ticks = cpu_ticks(pid) - ticks_before;
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) {
        return -1;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / waited;
}

// What a sandbox may refuse the program: the system calls a seccomp filter
// answers with an errno, and descriptors, where a limit of 0 makes the
// kernel refuse ppoll with EINVAL (nfds is over it) though none is opened.
struct sandbox {
    const char* name;
    std::vector<long> refused;
    int error;
    bool no_descriptors;
};

std::vector<sock_filter> filter_refusing(const sandbox& box)
{
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (long number : box.refused) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(number), 0, 1));
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<__u32>(box.error)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

// In the child, last before exec: what it sets up stays in force there.
void enter(const sandbox& box, std::vector<sock_filter>& program)
{
    if (box.no_descriptors) {
        const rlimit zero{0, 0};
        if (setrlimit(RLIMIT_NOFILE, &zero) != 0) {
            _exit(125);
        }
    }
    if (!box.refused.empty()) {
        sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
            _exit(125);
        }
    }
}

// Standard output a full non-blocking socket that poll keeps reporting as in
// error: the program must sleep while it waits, leave the error queue to its
// owner, and write the line once the peer reads; also where a sandbox
// refuses the usual way to pause, for another way to sleep.
class waits_on_a_socket_in_error : public testing::TestWithParam<sandbox> {};

TEST_P(waits_on_a_socket_in_error, without_spinning)
{
    SKIP_UNDER_EMULATION(
        "SO_TIMESTAMPING, which makes the error-queue entry, is not passed through");
    hold_standard_descriptors_open();
    std::vector<sock_filter> program = filter_refusing(GetParam());
    tcp_pair pair;
    ASSERT_NO_FATAL_FAILURE(tcp_pair_with_error_queue_entry(pair));
    // The connection settles for a while after it first looks full, taking a
    // little more; it is full when a pause leaves no more room.
    std::size_t filled = 0;
    ASSERT_TRUE(fill_until_full(pair.sender, filled));
    for (std::size_t more = 1; more > 0;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(fill_until_full(pair.sender, more));
        filled += more;
    }
    ASSERT_TRUE(set_nonblocking(pair.sender, true));
    pollfd probe{pair.sender, POLLOUT, 0};
    ASSERT_EQ(poll(&probe, 1, 0), 1);
    ASSERT_EQ(probe.revents & (POLLERR | POLLOUT), POLLERR) << "the set-up no longer provokes it";
    ASSERT_EQ(write(pair.sender, greeting.data(), greeting.size()), -1);
    ASSERT_EQ(errno, EAGAIN);

    pid_t pid = spawn_hello({}, [&] {
        move_to(pair.sender, 1);
        enter(GetParam(), program);
    });
    const double share = cpu_share_while_waiting(pid, std::chrono::seconds(1));
    ASSERT_GE(share, 0) << "ended without waiting for room";
    EXPECT_LT(share, 0.05) << "used " << share * 100 << "% of a CPU while waiting";

    EXPECT_EQ(read_exactly(pair.receiver, filled).size(), filled);
    EXPECT_EQ(read_exactly(pair.receiver, greeting.size()), greeting);
    int status = 0;
    ASSERT_TRUE(finished_in_time(pid, status, HELLO_PATH));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(is_nonblocking(pair.sender)) << "the shared O_NONBLOCK was changed";
    EXPECT_TRUE(error_queue_has_entry(pair.sender)) << "the error queue entry was taken";
    close(pair.sender);
    close(pair.receiver);
}

const sandbox pause_sandboxes[] = {
    {"unconfined", {}, 0, false},
    {"nanosleep_refused", {SYS_nanosleep}, EPERM, false},
    {"nanosleep_and_clock_nanosleep_refused", {SYS_nanosleep, SYS_clock_nanosleep}, ENOSYS, false},
};
INSTANTIATE_TEST_SUITE_P(process, waits_on_a_socket_in_error, testing::ValuesIn(pause_sandboxes),
                         testing::PrintToStringParamName());

// A full non-blocking pipe that the reader empties only later, with the wait
// itself refused: a refused wait is not a failed write, so the program must
// still deliver the line once room comes, pausing between attempts rather
// than spinning. Only where it has no way at all to sleep does it give up,
// silently, as for any failed write.
struct refused_wait_case {
    sandbox box;
    bool delivers;
};

void PrintTo(const refused_wait_case& c, std::ostream* out)
{
    *out << c.box.name;
}

class when_the_wait_is_refused : public testing::TestWithParam<refused_wait_case> {};

TEST_P(when_the_wait_is_refused, the_line_still_goes_out)
{
    SKIP_UNDER_EMULATION(
        "qemu-user cannot carry the sandbox: a seccomp filter would apply to its own calls, "
        "and a descriptor limit of 0 stops it opening the program");
    const refused_wait_case& c = GetParam();
    hold_standard_descriptors_open();
    std::vector<sock_filter> program = filter_refusing(c.box);
    pipe_ends out;
    pipe_ends err;
    std::size_t filled = 0;
    ASSERT_NO_FATAL_FAILURE(make_full_output(out, err, filled));

    pid_t pid = spawn_hello({}, [&] {
        move_to(out.write, 1);
        move_to(err.write, 2);
        enter(c.box, program);
    });
    close(err.write);
    int status = 0;
    if (c.delivers) {
        const double share = cpu_share_while_waiting(pid, std::chrono::milliseconds(500));
        ASSERT_GE(share, 0) << "gave up instead of waiting for room";
        EXPECT_LT(share, 0.05) << "used " << share * 100 << "% of a CPU while waiting";
        EXPECT_EQ(read_exactly(out.read, filled).size(), filled);
        EXPECT_EQ(read_exactly(out.read, greeting.size()), greeting);
    } else {
        outcome result = collect(pid, -1, err.read);
        ASSERT_FALSE(result.hung) << "spun or waited with no way to sleep";
        status = result.status;
        EXPECT_EQ(read_exactly(out.read, filled).size(), filled);
    }
    if (c.delivers) {
        ASSERT_TRUE(finished_in_time(pid, status, HELLO_PATH));
        EXPECT_EQ(read_exactly(err.read, 1), "") << "standard error must stay empty";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(out.write);
    char rest[16];
    EXPECT_EQ(read(out.read, rest, sizeof rest), 0) << "more output than the line";
    close(out.read);
    close(err.read);
}

#ifdef SYS_poll
constexpr long refused_poll = SYS_poll;  // the older call, where there is one
#else
constexpr long refused_poll = SYS_ppoll;
#endif
const refused_wait_case refused_waits[] = {
    {{"descriptor_limit_zero", {}, 0, true}, true},
    {{"ppoll_refused_enosys", {SYS_ppoll, refused_poll}, ENOSYS, false}, true},
    {{"ppoll_refused_eperm", {SYS_ppoll}, EPERM, false}, true},
    {{"ppoll_and_nanosleep_refused", {SYS_ppoll, SYS_nanosleep}, EPERM, false}, true},
    {{"no_way_to_sleep", {SYS_ppoll, SYS_nanosleep, SYS_clock_nanosleep}, EPERM, false}, false},
};
INSTANTIATE_TEST_SUITE_P(process, when_the_wait_is_refused, testing::ValuesIn(refused_waits),
                         testing::PrintToStringParamName());

// With a one-page stack limit and no address randomisation, arguments that
// fill that page leave the program little or no stack below them. Where a
// program that uses as little stack as any still runs, hello must too: its
// calls fit in the argument block above the stack pointer. (Unoptimised,
// or on ppc64el and s390x, whose every frame is larger, they do not.)
// Nothing where it did not finish within program_limit.
std::optional<int> run_with_one_page_stack(const char* path, std::size_t padding)
{
    std::string variable = "P=" + std::string(padding, 'x');
    pid_t pid = fork();
    if (pid == 0) {
        move_to(open("/dev/null", O_WRONLY), 1);
        const rlimit one_page{4096, 4096};
        setrlimit(RLIMIT_STACK, &one_page);
        personality(ADDR_NO_RANDOMIZE);
        char name[] = "hello";
        char* argv[] = {name, nullptr};
        char* envp[] = {variable.data(), nullptr};
        execve(path, argv, envp);
        _exit(127);
    }
    return wait_within(pid, program_limit);
}

TEST(process, runs_wherever_the_least_stack_does)
{
    SKIP_UNDER_EMULATION("qemu-user gives the program a stack of its own making");
#if defined(__powerpc64__) || defined(__s390x__)
    GTEST_SKIP() << "the ABI's minimum frames make the call chain larger than the argument block";
#endif
#ifndef HELLO_OPTIMIZED
    GTEST_SKIP() << "unoptimised, the call chain is larger than the argument block";
#endif
    int both = 0;
    for (std::size_t padding = 0; padding <= 4096; padding += 8) {
        const std::optional<int> reference = run_with_one_page_stack(STACK_REFERENCE_PATH, padding);
        ASSERT_TRUE(reference) << STACK_REFERENCE_PATH << " did not finish within "
                               << program_limit.count() << " s";
        if (*reference != 0) {
            continue;
        }
        ++both;
        const std::optional<int> status = run_with_one_page_stack(HELLO_PATH, padding);
        ASSERT_TRUE(status) << HELLO_PATH << " did not finish within " << program_limit.count()
                            << " s with " << padding << " bytes of environment";
        EXPECT_EQ(*status, 0) << "with " << padding << " bytes of environment";
    }
    ASSERT_GT(both, 0) << "the reference never ran";
}

}  // namespace
