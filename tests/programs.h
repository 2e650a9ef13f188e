// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Starting programs from the outside and waiting for them within a limit,
// temporary files, and counting a run's system calls with strace: shared by
// the tests and the benchmark. It needs nothing beyond POSIX, Linux's pidfd
// and the C++ library, so the benchmark, which includes it too, takes no test
// framework with it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// How long a test waits for a program it started: hello takes milliseconds,
// a fraction of a second under qemu-user, so one still running after this
// has hung. It is then killed, and the test fails naming it, rather than
// stalling the whole suite.
constexpr std::chrono::seconds program_limit{20};

// Waits up to limit for the child pid to end and gives back its wait status.
// Where it is still running then, it is killed, with its process group where
// it leads one (so that whatever it started goes too), and reaped; nothing is
// given back. The wait is on a pidfd (Linux 5.3), so it ends the moment the
// child does; there is none for a child already reaped, which is not killed,
// since its number may be another process's by now.
inline std::optional<int> wait_within(pid_t pid, std::chrono::milliseconds limit)
{
    int status = 0;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        return waitpid(pid, &status, WNOHANG) == pid ? std::optional<int>(status) : std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd ended_child{pidfd, POLLIN, 0};
    int ready = -1;
    do {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = poll(&ended_child, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    close(pidfd);
    if (ready <= 0) {
        kill(getpgid(pid) == pid ? -pid : pid, SIGKILL);
    }
    if (waitpid(pid, &status, 0) != pid || ready <= 0) {
        return std::nullopt;
    }
    return status;
}

// Called in a child between fork and exec: the kernel kills the child when
// the thread that forked it ends, so that a test process killed at its time
// limit, where no destructor runs, takes its children with it. The setting
// survives exec. parent is the number the child sees for its parent (0 from
// inside a new PID namespace); one that ended before the setting was made
// is not waited for.
inline void end_with_parent(pid_t parent)
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        _exit(126);
    }
}

// A child process that ends with the scope that holds it, however the scope
// is left: an assertion, an exception. One still running then is killed,
// with its process group where it leads one, and reaped. One already reaped
// through wait_within or waitpid is left alone, since its number may be
// another process's by now; waitid with WNOWAIT tells, without reaping.
class child_process {
  public:
    child_process() = default;
    explicit child_process(pid_t pid) : pid_(pid)
    {
    }
    ~child_process()
    {
        end();
    }
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    child_process(child_process&& other) noexcept : pid_(std::exchange(other.pid_, -1))
    {
    }
    child_process& operator=(child_process&& other) noexcept
    {
        if (this != &other) {
            end();
            pid_ = std::exchange(other.pid_, -1);
        }
        return *this;
    }

    [[nodiscard]] pid_t pid() const
    {
        return pid_;
    }

    void end()
    {
        if (pid_ <= 0) {
            return;
        }
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
            kill(getpgid(pid_) == pid_ ? -pid_ : pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// fork, with the child ending with this thread (end_with_parent) and then
// running in_child, which does not return: it execs or _exits.
template <typename function> child_process fork_child(const function& in_child)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        end_with_parent(parent);
        in_child();
        _exit(127);
    }
    return child_process(pid);
}

// The words of a command line, for a message.
inline std::string command_line(const std::vector<std::string>& argv)
{
    std::string line;
    for (const auto& word : argv) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// argv as execv and posix_spawn take it: pointers into args, which must
// outlive the result, and a null pointer at the end.
inline std::vector<char*> c_argv(std::vector<std::string>& args)
{
    std::vector<char*> result;
    result.reserve(args.size() + 1);
    for (auto& arg : args) {
        result.push_back(arg.data());
    }
    result.push_back(nullptr);
    return result;
}

// Whether path names a program this process may run. A tool that CMake did
// not find comes as its variable's NOTFOUND value, such as STRACE-NOTFOUND,
// which is not empty; one removed since the build was configured still has
// its old path.
inline bool is_executable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

// Where temporary files go: $TMPDIR, or /tmp where it is unset or empty.
inline std::string temporary_root()
{
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && *root != '\0' ? root : "/tmp";
}

// A new empty file under temporary_root(), removed when this goes out of
// scope, so that nothing stays behind whether the test passes, fails or
// stops at an assertion. path() is empty if the file could not be made.
class temporary_file {
  public:
    explicit temporary_file(const std::string& prefix)
    {
        std::string name = temporary_root() + "/" + prefix + "-XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            path_ = name;
        }
    }
    ~temporary_file()
    {
        if (!path_.empty()) {
            unlink(path_.c_str());
        }
    }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;
    temporary_file(temporary_file&&) = delete;
    temporary_file& operator=(temporary_file&&) = delete;

    [[nodiscard]] const std::string& path() const
    {
        return path_;
    }

  private:
    std::string path_;
};

// A new directory under temporary_root(), removed with whatever was made in
// it when this goes out of scope. path() is empty if it could not be made.
class temporary_directory {
  public:
    explicit temporary_directory(const std::string& prefix)
    {
        std::string name = temporary_root() + "/" + prefix + "-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~temporary_directory()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    temporary_directory(const temporary_directory&) = delete;
    temporary_directory& operator=(const temporary_directory&) = delete;
    temporary_directory(temporary_directory&&) = delete;
    temporary_directory& operator=(temporary_directory&&) = delete;

    [[nodiscard]] const std::string& path() const
    {
        return path_;
    }

  private:
    std::string path_;
};

// How a run of a program ended: its wait status, or, where there is none,
// why, as a sentence that names the command.
struct run_result {
    std::optional<int> status;
    std::string failure;
};

// Runs argv, whose first word is a path or a name looked up in PATH, with
// standard output, and standard error too where both is set, going to the
// file output (closed where output is empty), for at most program_limit.
// It leads a process group of its own, so that one that hangs is killed
// with everything it started, and ends with the thread that started it.
inline run_result run_program(std::vector<std::string> argv, const std::string& output,
                              bool both = false)
{
    std::vector<char*> args = c_argv(argv);
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        return {std::nullopt,
                "could not start " + command_line(argv) + ": " + std::strerror(errno)};
    }
    child_process child = fork_child([&] {
        setpgid(0, 0);
        bool ready = true;
        if (output.empty()) {
            close(1);
            if (both) {
                close(2);
            }
        } else {
            const int fd = open(output.c_str(), O_WRONLY | O_TRUNC);
            ready = fd >= 0 && (fd == 1 || (dup2(fd, 1) == 1 && close(fd) == 0)) &&
                    (!both || dup2(1, 2) == 2);
        }
        if (ready) {
            execvp(args[0], args.data());
        }
        // Why it did not start, for the parent to say.
        const int error = errno;
        [[maybe_unused]] const ssize_t reported = write(report[1], &error, sizeof error);
        _exit(127);
    });
    close(report[1]);
    int error = 0;
    const bool started = child.pid() > 0 && read(report[0], &error, sizeof error) == 0;
    close(report[0]);
    if (!started) {
        return {std::nullopt, "could not start " + command_line(argv) + ": " +
                                  std::strerror(child.pid() > 0 ? error : errno)};
    }
    const pid_t pid = child.pid();
    const std::optional<int> status = wait_within(pid, program_limit);
    if (!status) {
        return {std::nullopt, std::filesystem::path(argv[0]).filename().string() +
                                  " did not finish within " +
                                  std::to_string(program_limit.count()) +
                                  " s and was killed: " + command_line(argv)};
    }
    return {status, ""};
}

// The system calls of one run of argv, execve included, in order, each as
// strace writes it without column alignment (-a1), such as
// `write(1, "Hello, world!\n", 14) = 14`. Standard output goes to output
// (closed where that is empty), /dev/null unless it is given.
// Children are followed, so that a program that forks is counted whole.
// Where strace is missing, or does not run or finish cleanly, there are no
// calls, and failure says why.
struct traced_run {
    std::optional<std::vector<std::string>> calls;
    std::string failure;
};

inline traced_run traced_system_calls(const std::string& strace, std::vector<std::string> argv,
                                      const std::string& output = "/dev/null")
{
    if (!is_executable(strace)) {
        return {std::nullopt, "strace is not installed: apt-get install strace"};
    }
    const temporary_file trace("hello-trace");
    if (trace.path().empty()) {
        return {std::nullopt, "no temporary file in " + temporary_root()};
    }
    std::vector<std::string> command = {strace, "-f", "-qq", "-a1", "-o", trace.path()};
    command.insert(command.end(), argv.begin(), argv.end());
    const run_result run = run_program(command, output);
    if (!run.status) {
        return {std::nullopt, run.failure};
    }
    if (!WIFEXITED(*run.status) || WEXITSTATUS(*run.status) != 0) {
        return {std::nullopt,
                "ended with status " + std::to_string(*run.status) + ": " + command_line(command)};
    }

    std::ifstream lines(trace.path());
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) {
        // With -f every line starts with the process id, padded with blanks.
        const std::size_t digits = line.find_first_not_of("0123456789");
        if (digits != std::string::npos && digits > 0 && line[digits] == ' ') {
            line.erase(0, line.find_first_not_of(' ', digits));
        }
        // A signal's arrival (---) and a call resumed after another process's
        // (<... resumed>) are not calls of their own.
        if (line.rfind("---", 0) != 0 && line.rfind("<...", 0) != 0) {
            calls.push_back(line);
        }
    }
    return {calls, ""};
}
