// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// hello.exe as a process under Wine, started from Linux with real
// descriptors as its standard handles, the way a shell or a parent program
// would leave them; the console case of the Windows parent, which needs a
// terminal; and the Wine server the cases share, started before them and
// ended after them. Built for this machine, not for Windows:
//   windows_process_tests [GTEST-OPTION...] [--prefix=DIR --wineserver=PATH] EMULATOR...
// EMULATOR is the command that runs a Windows program here (the build's
// CMAKE_CROSSCOMPILING_EMULATOR); DIR is the Wine prefix it runs them in.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/helpers.h"
#include "tests/programs.h"

extern char** environ;

namespace {

using ::PrintTo;

std::vector<std::string> emulator;
std::string wine_prefix;
std::string wineserver;

const std::string greeting = "Hello, world!\n";

// The environment this program was given, as execve takes it.
std::vector<std::string> inherited_environment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    return variables;
}

// Starts argv[0] (a path) with the environment env, in a process group of
// its own so that it is killed with everything it started, and ends with
// this thread. in_child sets up its descriptors, between fork and exec.
child_process spawn(std::vector<std::string> argv, std::vector<std::string> env,
                    const std::function<void()>& in_child, bool new_session = false)
{
    std::vector<char*> args = c_argv(argv);
    std::vector<char*> variables = c_argv(env);
    return fork_child([&] {
        if (new_session) {
            setsid();
        } else {
            setpgid(0, 0);
        }
        in_child();
        execve(args[0], args.data(), variables.data());
    });
}

// The command that runs a Windows program, with its arguments.
std::vector<std::string> under_wine(std::vector<std::string> program)
{
    std::vector<std::string> command = emulator;
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

// Whatever a descriptor holds now, without waiting: what a run wrote before
// it ended is there by then. Waiting for the end of the file instead could
// take as long as the Wine processes that some run's start may leave
// holding a copy of its standard error.
std::string drain(int fd)
{
    std::string data;
    if (!set_nonblocking(fd, true)) {
        return data;
    }
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        data.append(chunk, static_cast<std::size_t>(n));
    }
    return data;
}

// Moves fd to target in the child, open there without close-on-exec; a
// child that cannot ends with 126.
void move_to(int fd, int target)
{
    if (fd != target && dup2(fd, target) < 0) {
        _exit(126);
    }
}

testing::AssertionResult exited_with_0(const std::optional<int>& status)
{
    if (!status) {
        return testing::AssertionFailure()
               << "did not finish within " << program_limit.count() << " s and was killed";
    }
    if (!WIFEXITED(*status)) {
        return testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
    }
    if (WEXITSTATUS(*status) != 0) {
        return testing::AssertionFailure() << "exited with status " << WEXITSTATUS(*status);
    }
    return testing::AssertionSuccess();
}

// Whether a process in the process group shows the name Wine gives a
// Windows program's process, such as hello.exe: Wine has started it.
bool runs_in_group(pid_t group, const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t process_group = 0;
        if (fields >> state >> parent >> process_group && process_group == group &&
            line.substr(open + 1, close - open - 1) == name) {
            return true;
        }
    }
    return false;
}

bool still_running(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// Where the program's standard input and output come from and go to.
enum class input { dev_null, closed };
enum class output { pipe, file, dev_null, closed, reader_gone };
enum class environment { inherited, empty, odd };

struct scenario {
    const char* name;
    std::vector<std::string> args;
    environment env;
    input in;
    output out;
};

// Variables a Windows environment block has no room for, or a shell would
// not make: Wine turns them into the Windows program's environment, which
// hello never reads.
std::vector<std::string> odd_environment()
{
    std::vector<std::string> variables = inherited_environment();
    variables.insert(variables.end(),
                     {"HELLO_EMPTY=", "HELLO_BYTES=\xff\xfe\x80", "HELLO_NO_EQUALS_SIGN",
                      "=HELLO_NO_NAME", "HELLO_LONG=" + std::string(30000, 'x')});
    for (int i = 0; i < 500; ++i) {
        variables.push_back("HELLO_MANY_" + std::to_string(i) + "=" + std::to_string(i));
    }
    return variables;
}

std::vector<std::string> environment_for(environment env)
{
    switch (env) {
    case environment::inherited: break;
    case environment::empty: return {};
    case environment::odd: return odd_environment();
    }
    return inherited_environment();
}

// Words that Windows' command-line quoting, a command prompt's variables or
// a program's option parsing would make something of, and bytes that are no
// UTF-8.
std::vector<std::string> odd_arguments()
{
    return {"", " ", "a b", "\"", "\\", "\\\"", "%PATH%", "/?", "--help", "\xff\xfe", "Grüße"};
}

// A command line near the 32767 characters Windows allows one.
std::vector<std::string> long_command_line()
{
    std::vector<std::string> args;
    for (int i = 0; i < 1000; ++i) {
        args.push_back("--arg" + std::to_string(i));
    }
    args.push_back(std::string(20000, 'x'));
    return args;
}

struct outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

void run(const scenario& s, outcome& result)
{
    pipe_ends out;
    pipe_ends err;
    ASSERT_TRUE(make_pipe(err));
    const temporary_file file("hello-wine-output");
    int out_fd = -1;
    switch (s.out) {
    case output::pipe:
    case output::reader_gone:
        ASSERT_TRUE(make_pipe(out));
        out_fd = out.write;
        if (s.out == output::reader_gone) {
            close(out.read);
            out.read = -1;
        }
        break;
    case output::file:
        ASSERT_FALSE(file.path().empty()) << "no temporary file in " << temporary_root();
        out_fd = open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        break;
    case output::dev_null: out_fd = open("/dev/null", O_WRONLY | O_CLOEXEC); break;
    case output::closed: break;
    }
    ASSERT_TRUE(s.out == output::closed || out_fd >= 0) << std::strerror(errno);
    const int in_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_fd, 0) << std::strerror(errno);

    std::vector<std::string> program = {HELLO_PATH};
    program.insert(program.end(), s.args.begin(), s.args.end());
    child_process hello = spawn(under_wine(program), environment_for(s.env), [&] {
        if (s.in == input::closed) {
            close(0);
        } else {
            move_to(in_fd, 0);
        }
        if (s.out == output::closed) {
            close(1);
        } else {
            move_to(out_fd, 1);
        }
        move_to(err.write, 2);
    });
    ASSERT_GT(hello.pid(), 0) << "fork: " << std::strerror(errno);
    close(in_fd);
    if (out_fd >= 0 && out_fd != out.write) {
        close(out_fd);
    }
    close(out.write);
    out.write = -1;
    close(err.write);
    err.write = -1;

    result.status = wait_within(hello.pid(), program_limit);
    if (s.out == output::pipe) {
        result.out = drain(out.read);
    } else if (s.out == output::file) {
        result.out = read_file(file.path());
    }
    result.err = drain(err.read);
    close_pipe(out);
    close_pipe(err);
}

// One row a case, so the table reads as one. Wine 8.0 itself fails to start
// any program whose standard input and output are both closed ("Protocol
// error: ... partial recvmsg", status 1), so no row closes both.
// clang-format off
const scenario scenarios[] = {
    {"pipe",                   {},                  environment::inherited, input::dev_null, output::pipe},
    {"regular_file",           {},                  environment::inherited, input::dev_null, output::file},
    {"dev_null",               {},                  environment::inherited, input::dev_null, output::dev_null},
    {"standard_output_closed", {},                  environment::inherited, input::dev_null, output::closed},
    {"reader_gone",            {},                  environment::inherited, input::dev_null, output::reader_gone},
    {"standard_input_closed",  {},                  environment::inherited, input::closed,   output::pipe},
    {"odd_arguments",          odd_arguments(),     environment::inherited, input::dev_null, output::pipe},
    {"long_command_line",      long_command_line(), environment::inherited, input::dev_null, output::pipe},
    {"empty_environment",      {},                  environment::empty,     input::dev_null, output::pipe},
    {"odd_environment",        {},                  environment::odd,       input::dev_null, output::pipe},
};
// clang-format on

class process : public testing::TestWithParam<scenario> {};

// Wherever standard output goes, and whatever the arguments and environment,
// the process exits 0 having written nothing to standard error; where the
// output can be read back, it is the line and nothing more. A reader that
// has gone is no signal's business under Windows, which has no SIGPIPE: the
// write fails, and the status is still 0.
TEST_P(process, behaves)
{
    const scenario& s = GetParam();
    outcome result;
    ASSERT_NO_FATAL_FAILURE(run(s, result));
    ASSERT_TRUE(exited_with_0(result.status)) << command_line(under_wine({HELLO_PATH}));
    EXPECT_EQ(result.err, "") << "standard error must stay empty";
    if (s.out == output::pipe || s.out == output::file) {
        EXPECT_EQ(result.out, greeting);
    }
}

INSTANTIATE_TEST_SUITE_P(windows, process, testing::ValuesIn(scenarios),
                         testing::PrintToStringParamName());

struct full_pipe_case {
    const char* name;
    // O_NONBLOCK set on the pipe's write end, which hello shares: Wine then
    // waits for room itself, in poll, where it otherwise blocks in write.
    bool nonblocking;
    // The reader closes its end while hello waits, rather than draining.
    bool reader_leaves;
};

// clang-format off
const full_pipe_case full_pipe_cases[] = {
    {"drained_slowly",              false, false},
    {"non_blocking_drained_slowly", true,  false},
    {"reader_leaves",               false, true},
    {"non_blocking_reader_leaves",  true,  true},
};
// clang-format on

class full_pipe : public testing::TestWithParam<full_pipe_case> {};

// Standard output a pipe that is full when hello starts: it waits for room
// rather than give the line up, and once the pipe is drained, a few bytes at
// a time, the whole line follows the filler, once. A reader that leaves
// instead fails the write, and hello exits 0 all the same.
TEST_P(full_pipe, hello_waits_for_room)
{
    const full_pipe_case& c = GetParam();
    pipe_ends out;
    pipe_ends err;
    ASSERT_TRUE(make_pipe(out));
    ASSERT_TRUE(make_pipe(err));
    // One page, the least a pipe holds, so that draining it slowly is quick.
    ASSERT_GE(fcntl(out.write, F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
    std::size_t filled = 0;
    ASSERT_TRUE(fill_until_full(out.write, filled));
    ASSERT_TRUE(set_nonblocking(out.write, c.nonblocking));
    const int in_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_fd, 0) << std::strerror(errno);

    child_process hello = spawn(under_wine({HELLO_PATH}), inherited_environment(), [&] {
        move_to(in_fd, 0);
        move_to(out.write, 1);
        move_to(err.write, 2);
    });
    const pid_t pid = hello.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    close(in_fd);
    close(out.write);
    out.write = -1;
    close(err.write);
    err.write = -1;

    // Once Wine has started hello.exe, a moment more takes it to its write.
    EXPECT_TRUE(seen_within([&] { return runs_in_group(pid, "hello.exe"); }))
        << "Wine was not seen starting hello.exe";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(still_running(pid)) << "ended before the pipe had room: the line was given up";

    std::string drained;
    if (c.reader_leaves) {
        close(out.read);
        out.read = -1;
    } else {
        char chunk[16];
        while (drained.size() < filled) {
            const ssize_t n =
                read(out.read, chunk, std::min(sizeof chunk, filled - drained.size()));
            if (n <= 0) {
                break;
            }
            drained.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(drained.size(), filled) << "the filler did not come back whole";
        EXPECT_EQ(read_exactly(out.read, greeting.size()), greeting);
    }
    const std::optional<int> status = wait_within(pid, program_limit);
    ASSERT_TRUE(exited_with_0(status));
    if (!c.reader_leaves) {
        EXPECT_EQ(drain(out.read), "") << "more output than the line";
    }
    EXPECT_EQ(drain(err.read), "") << "standard error must stay empty";
    close_pipe(out);
    close_pipe(err);
}

INSTANTIATE_TEST_SUITE_P(windows, full_pipe, testing::ValuesIn(full_pipe_cases),
                         testing::PrintToStringParamName());

// Reads a terminal until no process holds it any more, for at most
// program_limit, and says whether that came.
bool let_go(int master)
{
    const auto deadline = std::chrono::steady_clock::now() + program_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = read(master, chunk, sizeof chunk);
        // EIO: the terminal's last holder closed it.
        if (n == 0 || (n < 0 && errno == EIO)) {
            return true;
        }
    }
    return false;
}

// Started on a terminal, a Windows program under Wine has a console, which
// the programs it starts share. The Windows parent's console case starts
// hello on it and reads the console's screen back (hello_parent.cpp). What
// the terminal itself shows is the console as Wine draws it, with escape
// sequences (a blank may be drawn as a cursor movement), so the screen is
// what is compared; the terminal must only be let go once all have ended.
TEST(console, shows_the_line)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0) << "posix_openpt: " << std::strerror(errno);
    ASSERT_EQ(grantpt(master), 0) << std::strerror(errno);
    ASSERT_EQ(unlockpt(master), 0) << std::strerror(errno);
    const char* name = ptsname(master);
    ASSERT_NE(name, nullptr) << std::strerror(errno);
    const int terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0) << name << ": " << std::strerror(errno);
    pipe_ends err;
    ASSERT_TRUE(make_pipe(err));

    child_process parent = spawn(
        under_wine({HELLO_PARENT_PATH, "console", HELLO_PATH}), inherited_environment(),
        [&] {
            move_to(terminal, 0);
            move_to(terminal, 1);
            move_to(err.write, 2);
        },
        true);
    const pid_t pid = parent.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    close(terminal);
    close(err.write);
    err.write = -1;

    const std::optional<int> status = wait_within(pid, program_limit);
    const bool ended = let_go(master);
    if (!ended) {
        // Wine's console, in the session the parent led.
        kill(-pid, SIGKILL);
    }
    close(master);
    const std::string err_text = drain(err.read);
    close_pipe(err);

    ASSERT_TRUE(exited_with_0(status)) << "hello_parent console: " << err_text;
    if (err_text.rfind("skipped: ", 0) == 0) {
        GTEST_SKIP() << err_text.substr(9);
    }
    EXPECT_EQ(err_text, "");
    EXPECT_TRUE(ended) << "the terminal was still held open " << program_limit.count() << " s on";
}

// Runs argv with the standard descriptors /dev/null and WINEPREFIX set, so
// that whatever it leaves running holds none of this test's.
std::optional<int> run_quietly(const std::vector<std::string>& argv,
                               std::chrono::seconds limit = program_limit)
{
    std::vector<std::string> env = inherited_environment();
    env.push_back("WINEPREFIX=" + wine_prefix);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        return std::nullopt;
    }
    child_process child = spawn(argv, env, [&] {
        move_to(null, 0);
        move_to(null, 1);
        move_to(null, 2);
    });
    close(null);
    return wait_within(child.pid(), limit);
}

// The Wine server of the prefix, started before the other cases and kept
// running through them, so that each run starts in a tenth of a second and
// not in half a second or more, as it does where it must start the server
// and Wine's own service processes (services.exe and those it starts) anew.
// Those are started here, by a run whose standard descriptors are
// /dev/null: they keep the ones of the run that started them, and a test
// that started them would not end, for CTest, until they do. The server
// ends itself 30 s after the last program, should the case that ends it
// never run.
TEST(wine_prefix, is_made_and_kept_running)
{
    if (wine_prefix.empty()) {
        GTEST_SKIP() << "the build names an emulator of its own, with no prefix of the build's";
    }
    // A server an earlier run left (one cut short, say) would outlast the
    // wait below by its 30 s; it is ended at once, as the last case ends it.
    ASSERT_TRUE(run_quietly({wineserver, "-k"}));
    ASSERT_TRUE(run_quietly({wineserver, "-w"})) << "the prefix's old server did not end";
    // The emulator makes the prefix at its first use, in some seconds (more on
    // a busy machine); what hello does is the other cases' to check.
    const std::optional<int> made =
        run_quietly(under_wine({HELLO_PATH}), std::chrono::seconds(150));
    ASSERT_TRUE(made) << "making the prefix took more than 150 s";
    ASSERT_NE(WEXITSTATUS(*made), 127) << "the emulator could not run wine";
    // That run's server ends by itself once the service processes have,
    // having saved the registry it was given: a server still running
    // would not take the persistent one's place.
    ASSERT_TRUE(run_quietly({wineserver, "-w"})) << "the prefix's server did not end";
    const std::optional<int> started = run_quietly({wineserver, "-p30"});
    ASSERT_TRUE(started && WIFEXITED(*started) && WEXITSTATUS(*started) == 0)
        << "wineserver -p30 did not start";
    ASSERT_TRUE(run_quietly(under_wine({HELLO_PATH}))) << "the warm-up run did not finish";
}

// The processes of the prefix: those whose environment names it as theirs
// (Wine passes WINEPREFIX on to every process it starts, the server
// included), and Wine's own programs whose working directory lies inside it
// (Wine's services run in its drive_c), zombies aside. Each is given by its
// number and command.
std::vector<std::string> processes_of_prefix()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path prefix = fs::weakly_canonical(wine_prefix, error);
    const std::string names_prefix = "WINEPREFIX=" + wine_prefix;
    const std::string names_canonical = "WINEPREFIX=" + prefix.string();
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos ||
            pid == std::to_string(getpid())) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // The state follows the command's name, which is in parentheses.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos ||
            line.compare(line.rfind(')'), 3, ") Z") == 0) {
            continue;
        }
        bool ours = false;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        for (std::string variable; !ours && std::getline(environment, variable, '\0');) {
            ours = variable == names_prefix || variable == names_canonical;
        }
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
        const fs::path program = fs::read_symlink(entry.path() / "exe", error);
        if (!error && !prefix.empty() && program.filename().string().rfind("wine", 0) == 0) {
            const auto [end, rest] =
                std::mismatch(prefix.begin(), prefix.end(), cwd.begin(), cwd.end());
            ours = ours || end == prefix.end();
        }
        if (ours) {
            std::ifstream command(entry.path() / "cmdline", std::ios::binary);
            std::string words;
            for (std::string word; std::getline(command, word, '\0');) {
                words += " " + word;
            }
            found.push_back(pid + words);
        }
    }
    return found;
}

// After the cases, `wineserver -k` ends the server, and with it every
// process of the prefix, at once; none is left running a few seconds on.
TEST(wine_prefix, ends_with_nothing_left)
{
    if (wine_prefix.empty()) {
        GTEST_SKIP() << "the build names an emulator of its own, with no prefix of the build's";
    }
    // -k has nothing to end where the server has already ended itself.
    ASSERT_TRUE(run_quietly({wineserver, "-k"}));
    ASSERT_TRUE(run_quietly({wineserver, "-w"})) << "the prefix's server did not end";
    // A look at every process takes a while, so every tenth of a second,
    // for ten seconds.
    std::vector<std::string> left = processes_of_prefix();
    for (int look = 0; look < 100 && !left.empty(); ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        left = processes_of_prefix();
    }
    const bool none = left.empty();
    std::string listed;
    for (const std::string& process : left) {
        listed += "\n  " + process;
    }
    EXPECT_TRUE(none) << "still running in " << wine_prefix << ":" << listed;
    // Debian's Wine keeps the server's socket in a directory it makes under
    // TMPDIR, whose name the prefix's file "wineserver" records, and leaves
    // it behind: one for every build's prefix. With the server gone it is
    // only a lock and a name, made again at the next start.
    if (none) {
        std::ifstream recorded(wine_prefix + "/wineserver");
        std::string name;
        std::getline(recorded, name);
        const char* tmpdir = getenv("TMPDIR");
        const std::filesystem::path left_behind =
            std::filesystem::path(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") / name;
        if (name.rfind("wine-", 0) == 0 && name.find('/') == std::string::npos) {
            std::error_code ignored;
            std::filesystem::remove_all(left_behind, ignored);
        }
    }
}

// With 0, 1 or 2 closed in the test process a new pipe could land on one of
// them, and a child's set-up would then close it by mistake.
void hold_standard_descriptors_open()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0) {
            open("/dev/null", O_RDWR);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    hold_standard_descriptors_open();
    testing::InitGoogleTest(&argc, argv);
    int next = 1;
    for (; next < argc; ++next) {
        const std::string arg = argv[next];
        if (arg.rfind("--prefix=", 0) == 0) {
            wine_prefix = arg.substr(9);
        } else if (arg.rfind("--wineserver=", 0) == 0) {
            wineserver = arg.substr(13);
        } else {
            break;
        }
    }
    emulator.assign(argv + next, argv + argc);
    if (emulator.empty() && !GTEST_FLAG_GET(list_tests)) {
        std::cerr << "usage: " << argv[0]
                  << " [GTEST-OPTION...] [--prefix=DIR --wineserver=PATH] EMULATOR...\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
