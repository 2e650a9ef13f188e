// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Times spawn to exit of each program against the floor, the least a program
// can do to print the line, and against the least a position-independent
// program like hello can do, and prints a Markdown table. README.md, under
// Performance, gives the method and the reasons for it; the comments here
// say where each step of it is taken.
#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/programs.h"

namespace {

struct program {
    std::string name;
    std::string original;           // the file as built or installed
    std::vector<std::string> argv;  // argv[0] is the equal-length path it is started by
    // The two floors, the first's copy and hello: their differences are what
    // the table is for, so they take the most spawns; the others are several
    // times slower and need far fewer to be told apart.
    bool near_floor = false;
    std::vector<double> micros{};         // every spawn's, spawn to exit
    std::vector<double> round_medians{};  // each round's median spawn to exit
    double cpu_micros = 0;                // the child's own CPU time, summed over its spawns
    long minor_faults = 0;                // summed over its spawns
    long spawns = 0;
};

struct sample {
    double micros;
    double cpu_micros;
    long minor_faults;
};

// The private directory the programs are linked into, and the links in it;
// removed at every exit.
std::string scratch;
std::vector<std::string> scratch_files;

void remove_scratch()
{
    for (const auto& file : scratch_files) {
        unlink(file.c_str());
    }
    scratch_files.clear();
    if (!scratch.empty()) {
        rmdir(scratch.c_str());
        scratch.clear();
    }
}

[[noreturn]] void fail(const std::string& message)
{
    (void)std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    remove_scratch();
    std::exit(1);
}

double now_micros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double to_micros(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
}

sample spawn_once(program& p, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> args = c_argv(p.argv);
    double start = now_micros();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], actions, nullptr, args.data(), environ) != 0) {
        fail("cannot spawn " + p.name);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double end = now_micros();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail(p.name + " did not exit with status 0");
    }
    // glibc declares the rusage counters as union members.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
    return {end - start, to_micros(usage.ru_utime) + to_micros(usage.ru_stime), usage.ru_minflt};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of the values and a 95% interval for it from their order
// statistics: the ranks n/2 -+ 1.96 sqrt(n)/2, which need no assumption about
// the distribution.
struct estimate {
    double median;
    double low;
    double high;
};

estimate median_with_interval(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    const double spread = 0.98 * std::sqrt(n);
    auto rank = [&](double r) {
        return values[static_cast<std::size_t>(std::clamp(r, 0.0, n - 1))];
    };
    return {median(values), rank(std::floor(n / 2 - spread)), rank(std::ceil(n / 2 + spread))};
}

long file_size(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// What the kernel and a loader would see of an executable: its ELF type, its
// loaded segments and whether every one of them is read and execute only,
// whether it names an interpreter, and whether its dynamic section, if any,
// asks for relocations. count is -1 where the file is not ELF.
struct segments {
    int count = -1;
    bool read_execute_only = false;
    Elf64_Half type = ET_NONE;
    bool interpreter = false;
    bool relocations = false;
};

template <typename T> bool read_at(std::ifstream& file, std::uint64_t offset, T& value)
{
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(reinterpret_cast<char*>(&value), sizeof value));
}

// Whether the dynamic section at offset, size bytes long, holds a relocation
// table that is not empty or marks the code as needing to be patched.
bool has_relocations(std::ifstream& file, std::uint64_t offset, std::uint64_t size)
{
    Elf64_Dyn entry{};
    for (std::uint64_t at = offset; at + sizeof entry <= offset + size; at += sizeof entry) {
        if (!read_at(file, at, entry) || entry.d_tag == DT_NULL) {
            return !file;
        }
        for (auto table : {DT_RELASZ, DT_RELSZ, DT_RELRSZ, DT_PLTRELSZ}) {
            // glibc declares the entry's value as a union member.
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
            if (entry.d_tag == table && entry.d_un.d_val != 0) {
                return true;
            }
        }
        if (entry.d_tag == DT_TEXTREL) {
            return true;
        }
    }
    return false;
}

segments loaded_segments(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!read_at(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return {};
    }
    segments result{0, true, header.e_type};
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!read_at(file, header.e_phoff + i * sizeof segment, segment)) {
            return {};
        }
        if (segment.p_type == PT_LOAD) {
            ++result.count;
            result.read_execute_only = result.read_execute_only && segment.p_flags == (PF_R | PF_X);
        }
        result.interpreter = result.interpreter || segment.p_type == PT_INTERP;
        if (segment.p_type == PT_DYNAMIC) {
            result.relocations =
                result.relocations || has_relocations(file, segment.p_offset, segment.p_filesz);
        }
    }
    return result;
}

// The system calls of one run, execve included, as strace counts them; n/a
// where strace is missing or fails.
std::string count_syscalls(const std::vector<std::string>& argv)
{
    const traced_run traced = traced_system_calls(STRACE_PATH, argv);
    return traced.calls ? std::to_string(traced.calls->size()) : "n/a";
}

// The program's own peak resident set, read at its exit_group while its
// memory still exists. wait4's ru_maxrss cannot give it: at exec the kernel
// folds the old address space's high-water mark into it, and a spawned
// child's old address space is the benchmark's own.
long peak_rss_kib(std::vector<std::string> argv)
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

bool copy_file(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in && out && chmod(to.c_str(), 0755) == 0;
}

// Gives every program the path scratch/pN, all of one length: a hard link
// where the file system allows one, a copy where it does not.
void link_into_scratch(std::vector<program>& programs)
{
    std::string directory = temporary_root() + "/startup-bench-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        fail("cannot make a temporary directory in " + temporary_root());
    }
    scratch = directory;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string path = scratch + "/p" + std::to_string(i);
        scratch_files.push_back(path);
        if (link(programs[i].original.c_str(), path.c_str()) != 0 &&
            !copy_file(programs[i].original, path)) {
            fail("cannot link or copy " + programs[i].original);
        }
        programs[i].argv[0] = path;
    }
}

void print_usage(std::FILE* to)
{
    (void)std::fprintf(to,
                       "usage: startup_bench [--rounds N] [--spawns N] [--other-spawns N] "
                       "[--seed N] [--csv FILE]\n"
                       "  --rounds N        rounds, each giving one ratio per program "
                       "(default 400)\n"
                       "  --spawns N        spawns per round of the floors, the first's copy and "
                       "hello (default 30)\n"
                       "  --other-spawns N  spawns per round of each other program (default 1)\n"
                       "  --seed N          seed of the order within rounds (default: random)\n"
                       "  --csv FILE        write every round's figures to FILE\n");
}

[[noreturn]] void usage_error()
{
    print_usage(stderr);
    std::exit(2);
}

unsigned long parse_number(const char* text, unsigned long least, unsigned long most)
{
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < least || value > most ||
        *text == '-') {
        usage_error();
    }
    return value;
}

struct options {
    int rounds = 400;
    int spawns = 30;
    int other_spawns = 1;
    unsigned long seed = std::random_device{}();
    std::string csv;
};

options parse_options(int argc, char** argv)
{
    options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            print_usage(stdout);
            std::exit(0);
        } else if (has_value && arg == "--rounds") {
            o.rounds = static_cast<int>(parse_number(argv[++i], 1, 1000000));
        } else if (has_value && arg == "--spawns") {
            o.spawns = static_cast<int>(parse_number(argv[++i], 1, 1000000));
        } else if (has_value && arg == "--other-spawns") {
            o.other_spawns = static_cast<int>(parse_number(argv[++i], 1, 1000000));
        } else if (has_value && arg == "--seed") {
            o.seed = parse_number(argv[++i], 0, 0xffffffffUL);
        } else if (has_value && arg == "--csv") {
            o.csv = argv[++i];
        } else {
            usage_error();
        }
    }
    return o;
}

int spawns_per_round(const program& p, const options& o)
{
    return p.near_floor ? o.spawns : o.other_spawns;
}

// Runs the rounds; each gives every program its median spawn to exit in the
// round, and one ratio, that median over the floor's. A round is passes, each of which
// runs the programs it holds once, in a fresh random order; a program with
// fewer spawns than the round has passes is in as many of them, chosen at
// random, so that it comes as often before and after each of the others.
// Writes each round to csv if open.
void run_rounds(std::vector<program>& programs, const options& o, std::FILE* csv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    // One spawn of each to warm the page cache before anything counts.
    for (auto& p : programs) {
        spawn_once(p, &actions);
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(o.seed));
    const int passes = std::max(o.spawns, o.other_spawns);
    // in_pass[i][s]: whether program i runs in pass s of this round.
    std::vector<std::vector<char>> in_pass(programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        in_pass[i].assign(static_cast<std::size_t>(passes), 0);
        std::fill_n(in_pass[i].begin(), spawns_per_round(programs[i], o), 1);
    }
    std::vector<std::size_t> order;
    order.reserve(programs.size());
    for (int round = 0; round < o.rounds; ++round) {
        for (auto& passes_of_one : in_pass) {
            std::shuffle(passes_of_one.begin(), passes_of_one.end(), random);
        }
        std::vector<std::vector<double>> times(programs.size());
        for (std::size_t s = 0; s < static_cast<std::size_t>(passes); ++s) {
            order.clear();
            for (std::size_t i = 0; i < programs.size(); ++i) {
                if (in_pass[i][s] != 0) {
                    order.push_back(i);
                }
            }
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t i : order) {
                sample one = spawn_once(programs[i], &actions);
                times[i].push_back(one.micros);
                programs[i].micros.push_back(one.micros);
                programs[i].cpu_micros += one.cpu_micros;
                programs[i].minor_faults += one.minor_faults;
                ++programs[i].spawns;
            }
        }
        const double floor_median = median(times[0]);
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const double m = median(times[i]);
            programs[i].round_medians.push_back(m);
            if (csv != nullptr) {
                (void)std::fprintf(csv, "%d,%zu,\"%s\",%.3f,%.5f\n", round, i,
                                   programs[i].name.c_str(), m, m / floor_median);
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Each round's ratio of one program's median spawn to exit to another's.
std::vector<double> round_ratios(const program& of, const program& to)
{
    std::vector<double> ratios;
    ratios.reserve(of.round_medians.size());
    for (std::size_t round = 0; round < of.round_medians.size(); ++round) {
        ratios.push_back(of.round_medians[round] / to.round_medians[round]);
    }
    return ratios;
}

void print_table(std::vector<program>& programs, const options& o)
{
    std::printf("%d rounds; in each, %d spawns of the two floors, the first's copy and hello, "
                "and %d of each other program, in passes of a fresh random order; seed %lu; "
                "%s\n\n",
                o.rounds, o.spawns, o.other_spawns, o.seed, cpu_name().c_str());
    std::printf("| program | spawns | median spawn to exit | ratio to floor [95%% interval] | "
                "CPU time to floor's | minor faults | peak RSS | file size | PT_LOAD | "
                "system calls |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    const program& floor = programs[0];
    for (program& p : programs) {
        estimate ratio = median_with_interval(round_ratios(p, floor));
        // CPU time is a mean per spawn, so that rows of different spawns compare.
        const double cpu = (p.cpu_micros / static_cast<double>(p.spawns)) /
                           (floor.cpu_micros / static_cast<double>(floor.spawns));
        std::printf("| %s | %ld | %.1f µs | %.3f [%.3f, %.3f] | %.2f | %.1f | %ld KiB | %ld B | %d "
                    "| %s |\n",
                    p.name.c_str(), p.spawns, median(p.micros), ratio.median, ratio.low, ratio.high,
                    cpu, static_cast<double>(p.minor_faults) / static_cast<double>(p.spawns),
                    peak_rss_kib(p.argv), file_size(p.original), loaded_segments(p.original).count,
                    count_syscalls(p.argv).c_str());
    }
}

// How far one program is from another, as the table gives each against the
// floor: the median of the per-round ratios and its interval.
void print_against(const program& of, const program& to)
{
    estimate ratio = median_with_interval(round_ratios(of, to));
    std::printf("\n%s to %s: %.3f [%.3f, %.3f]\n", of.name.c_str(), to.name.c_str(), ratio.median,
                ratio.low, ratio.high);
}

}  // namespace

int main(int argc, char** argv)
{
    const options o = parse_options(argc, argv);

    // The floor comes first: every ratio is taken against it. The second
    // copy comes next: bench/startup.gp takes its ratios as the noise.
    constexpr std::size_t floor_pie = 2;
    constexpr std::size_t hello = 3;
    std::vector<program> programs = {
        {"floor", FLOOR_PATH, {""}, true},
        {"floor, a second copy", FLOOR_PATH, {""}, true},
        {"floor, position-independent", FLOOR_PIE_PATH, {""}, true},
        {"hello", HELLO_PATH, {""}, true},
        {"C puts, static", PUTS_STATIC_PATH, {""}},
        {"C puts, dynamic", PUTS_DYNAMIC_PATH, {""}},
        {"/bin/true", "/bin/true", {""}},
        {"/bin/echo 'Hello, world!'", "/bin/echo", {"", "Hello, world!"}},
        {"C++ std::cout", COUT_PATH, {""}},
    };
    const segments floor = loaded_segments(FLOOR_PATH);
    if (floor.type != ET_EXEC || floor.count != 1 || !floor.read_execute_only) {
        fail("the floor must be an ET_EXEC of one read-and-execute segment, and " FLOOR_PATH
             " is not");
    }
    // What hello is, and no more: the kernel maps it at a random address
    // and jumps to it, with no loader to run and nothing to patch.
    const segments pie = loaded_segments(FLOOR_PIE_PATH);
    if (pie.type != ET_DYN || pie.count != 1 || !pie.read_execute_only || pie.interpreter ||
        pie.relocations) {
        fail("the position-independent floor must be an ET_DYN of one read-and-execute segment, "
             "with no interpreter and no relocations, and " FLOOR_PIE_PATH " is not");
    }

    std::FILE* csv = nullptr;
    if (!o.csv.empty()) {
        csv = std::fopen(o.csv.c_str(), "w");
        if (csv == nullptr) {
            fail("cannot write " + o.csv);
        }
        (void)std::fprintf(csv, "round,index,program,median_us,ratio\n");
    }
    link_into_scratch(programs);
    run_rounds(programs, o, csv);
    print_table(programs, o);
    print_against(programs[hello], programs[floor_pie]);
    remove_scratch();
    if (csv != nullptr && std::fclose(csv) != 0) {
        fail("cannot write " + o.csv);
    }
    return 0;
}
