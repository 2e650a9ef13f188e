// SPDX-License-Identifier: MIT
// Times spawn to exit of each program, interleaved spawn by spawn so that
// the machine's drift falls on all of them alike, and prints a Markdown table.
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> micros;  // every spawn, in order
    std::vector<long> minor_faults;
};

struct sample {
    double micros;
    long minor_faults;
};

double now_micros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::vector<char*> c_argv(std::vector<std::string>& argv)
{
    std::vector<char*> result;
    result.reserve(argv.size() + 1);
    for (auto& arg : argv) {
        result.push_back(arg.data());
    }
    result.push_back(nullptr);
    return result;
}

sample spawn_once(std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> args = c_argv(argv);
    double start = now_micros();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], actions, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double end = now_micros();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        (void)std::fprintf(stderr, "%s did not exit with status 0\n", args[0]);
        std::exit(1);
    }
    // glibc declares the rusage counters as union members.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
    return {end - start, usage.ru_minflt};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long file_size(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The system calls of one run, execve included, as strace counts them; -1
// where strace is missing or fails.
long count_syscalls(const std::vector<std::string>& argv)
{
    if (access("/usr/bin/strace", X_OK) != 0) {
        return -1;
    }
    char trace[] = "/tmp/startup-bench-XXXXXX";
    int fd = mkstemp(trace);
    if (fd < 0) {
        return -1;
    }
    close(fd);
    std::vector<std::string> command = {"/usr/bin/strace", "-f", "-qq", "-o", trace};
    command.insert(command.end(), argv.begin(), argv.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = c_argv(command);
    pid_t pid = 0;
    long count = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream lines(trace);
            count = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("+++", 0) != 0 && line.rfind("---", 0) != 0) {
                    ++count;
                }
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    unlink(trace);
    return count;
}

// The program's own peak resident set, read at its exit_group while its
// memory still exists. wait4's ru_maxrss cannot give it: at exec the kernel
// folds the old address space's high-water mark into it, and a spawned
// child's old address space is the benchmark's own.
long peak_rss_kib(std::vector<std::string>& argv)
{
    std::vector<char*> args = c_argv(argv);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at the exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    long peak = -1;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream info("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(info, line);) {
                if (line.rfind("VmHWM:", 0) == 0) {
                    peak = std::strtol(line.c_str() + 6, nullptr, 10);
                }
            }
        }
        int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    return peak;
}

std::string cpu_name()
{
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown CPU";
}

[[noreturn]] void usage()
{
    (void)std::fprintf(stderr, "usage: startup_bench [--rounds N] [--spawns N]\n");
    std::exit(2);
}

// A whole number from 1 up, or usage.
int parse_count(const char* text)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000) {
        usage();
    }
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    int spawns = 40;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--rounds") == 0) {
            rounds = parse_count(argv[++i]);
        } else if (i + 1 < argc && std::strcmp(argv[i], "--spawns") == 0) {
            spawns = parse_count(argv[++i]);
        } else {
            usage();
        }
    }

    // The floor comes first: every ratio is taken against it.
    std::vector<program> programs = {
        {"floor", {FLOOR_PATH}, {}, {}},
        {"hello", {HELLO_PATH}, {}, {}},
        {"C++ std::cout", {COUT_PATH}, {}, {}},
        {"C puts, dynamic", {PUTS_DYNAMIC_PATH}, {}, {}},
        {"C puts, static", {PUTS_STATIC_PATH}, {}, {}},
        {"/bin/echo \"Hello, world!\"", {"/bin/echo", "Hello, world!"}, {}, {}},
        {"/bin/true", {"/bin/true"}, {}, {}},
    };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    // One spawn of each to warm the page cache before anything counts.
    for (auto& p : programs) {
        spawn_once(p.argv, &actions);
    }
    std::vector<std::vector<double>> ratios(programs.size());
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::vector<double>> times(programs.size());
        for (int s = 0; s < spawns; ++s) {
            // The starting program rotates so no one always runs first.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                std::size_t i = (k + static_cast<std::size_t>(s + round)) % programs.size();
                sample one = spawn_once(programs[i].argv, &actions);
                times[i].push_back(one.micros);
                programs[i].micros.push_back(one.micros);
                programs[i].minor_faults.push_back(one.minor_faults);
            }
        }
        double floor_round = median(times[0]);
        for (std::size_t i = 0; i < programs.size(); ++i) {
            ratios[i].push_back(median(times[i]) / floor_round);
        }
    }
    posix_spawn_file_actions_destroy(&actions);

    std::printf("%d rounds of %d spawns of each program, interleaved; %s\n\n", rounds, spawns,
                cpu_name().c_str());
    std::printf("| program | median spawn to exit | ratio to floor | minor faults | peak RSS "
                "| file size | system calls |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        program& p = programs[i];
        long calls = count_syscalls(p.argv);
        long peak = peak_rss_kib(p.argv);
        std::string calls_text = calls < 0 ? "n/a" : std::to_string(calls);
        std::printf("| %s | %.1f µs | %.2f | %ld | %ld KiB | %ld B | %s |\n", p.name.c_str(),
                    median(p.micros), median(ratios[i]), median(p.minor_faults), peak,
                    file_size(p.argv[0]), calls_text.c_str());
    }
    return 0;
}
