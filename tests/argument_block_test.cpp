// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The argument block the kernel writes where the stack starts (argc, argv,
// envp, the auxiliary vector and the strings they point to) as a running
// hello leaves it, and the stack it runs on beyond it: read from its memory
// while it waits, natively and under qemu-user alike, and, under qemu-user,
// from the core it dumps.
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/elf_class.h"
#include "tests/helpers.h"
#include "tests/programs.h"

namespace {

const std::vector<std::string> arguments = {"hello", "first argument", "", "third"};
const std::vector<std::string> environment = {"HELLO_TEST=argument block", "EMPTY="};
constexpr std::uint64_t word_size = sizeof(std::uintptr_t);

// Where the stack grows up, as on PA-RISC alone (CONFIG_STACK_GROWSUP), the
// block is written from argc upward to end where the stack starts, just past
// the auxiliary vector's AT_NULL entry, and the stack runs on above it;
// elsewhere it is written upward from where the stack starts, argc first,
// and the stack runs on below it (create_elf_tables, fs/binfmt_elf.c; qemu's
// linux-user/elfload.c lays it out the same way).
#ifdef __hppa__
constexpr bool stack_grows_up = true;
#else
constexpr bool stack_grows_up = false;
#endif

// The waiting program's memory, read through /proc/PID/mem at the
// program's own addresses. Natively that is the process's memory as it
// stands. Under qemu-user the process is qemu, which keeps the guest's
// memory at a fixed offset in its own (guest_base), so an address of the
// program's is read at that much more. Its words are this program's, both
// coming from one build; an address may lie above 2 GiB, beyond a 32-bit
// off_t, so it is read with pread64. It owns its descriptor.
struct memory {
    int fd = -1;
    std::uint64_t offset = 0;
    bool ok = true;

    memory() = default;
    memory(const memory&) = delete;
    memory& operator=(const memory&) = delete;
    memory(memory&&) = delete;
    memory& operator=(memory&&) = delete;
    ~memory()
    {
        if (fd >= 0) {
            close(fd);
        }
    }

    bool read(void* into, std::size_t size, std::uint64_t address)
    {
        ok = ok && pread64(fd, into, size, static_cast<off64_t>(address + offset)) ==
                       static_cast<ssize_t>(size);
        return ok;
    }

    std::string bytes(std::uint64_t from, std::uint64_t to)
    {
        std::string result(to - from, '\0');
        read(result.data(), result.size(), from);
        return result;
    }
};

// A copy of part of the program's memory: the words and strings in it, by
// the program's addresses.
struct snapshot {
    std::uint64_t from = 0;
    std::string bytes;
    bool ok = true;

    std::uint64_t word(std::uint64_t address)
    {
        std::uintptr_t value = 0;
        if (address < from || address - from + word_size > bytes.size()) {
            ok = false;
            return 0;
        }
        std::memcpy(&value, bytes.data() + (address - from), sizeof value);
        return value;
    }

    std::string text(std::uint64_t address)
    {
        if (address < from || address - from >= bytes.size()) {
            ok = false;
            return {};
        }
        const std::size_t at = address - from;
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) {
            ok = false;
            return {};
        }
        return bytes.substr(at, end - at);
    }
};

// The mapping of /proc/PID/maps that holds the program's address, as the
// program's addresses [first, second); {0, 0} where there is none.
std::pair<std::uint64_t, std::uint64_t> mapping_of(pid_t pid, std::uint64_t address,
                                                   std::uint64_t offset)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> low >> dash >> high && low <= address + offset &&
            address + offset < high) {
            return {low - offset, high - offset};
        }
    }
    return {0, 0};
}

// startstack, field 28 of /proc/PID/stat counted after the parenthesised
// name: where the stack starts, bprm->p once the kernel has written the
// block (load_elf_binary).
std::uint64_t start_of_stack(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 28 && fields >> field; ++i) {
    }
    std::uint64_t address = 0;
    fields >> address;
    return address;
}

// The kernel's own copy of the auxiliary vector, /proc/PID/auxv, to its
// AT_NULL entry: for a 32-bit process a 64-bit kernel's copy can run on
// past it in zeros.
std::string kernels_auxv(pid_t pid)
{
    std::string kernels = read_file("/proc/" + std::to_string(pid) + "/auxv");
    for (std::size_t entry = 0; entry + 2 * word_size <= kernels.size(); entry += 2 * word_size) {
        std::uintptr_t type = 0;
        std::memcpy(&type, kernels.data() + entry, sizeof type);
        if (type == AT_NULL) {
            kernels.resize(entry + 2 * word_size);
            return kernels;
        }
    }
    return {};
}

// A hello started with the arguments and environment above, in directory
// with no limit on its core's size, blocked on standard output (a
// non-blocking pipe that is full), and what its argument block held before
// it ran its first instruction: from `block` (argc) to where the block
// ends, and the strings with it, to the end of the stack's mapping where
// the stack grows down, from the mapping's start where it grows up.
struct waiting_hello {
    explicit waiting_hello(const char* name) : directory(name)
    {
    }

    const temporary_directory directory;  // its working directory, for its core
    child_process process;
    pipe_ends out;
    memory mem;
    std::uint64_t block = 0;
    std::uint64_t block_end = 0;  // where the stack starts
    std::pair<std::uint64_t, std::uint64_t> stack_mapping;
    snapshot as_written;
    std::string skipped;  // why the block could not be seen before it ran
};

// Natively the program is stopped as its exec completes, before its first
// instruction, by tracing it (PTRACE_TRACEME makes exec stop the tracee
// with SIGTRAP); the kernel has written the block then. The block starts
// where the stack does, or, where the stack grows up, as far below it as
// the block is long.
void stop_at_entry_natively(waiting_hello& hello, std::vector<char*>& argv,
                            std::vector<char*>& envp, const std::string& directory)
{
    hello.process = fork_child([&] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (dup2(hello.out.write, 1) != 1 || chdir(directory.c_str()) != 0 ||
            setrlimit(RLIMIT_CORE, &unlimited) != 0) {
            _exit(126);
        }
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(125);
        }
        execve(program_under_test(), argv.data(), envp.data());
    });
    const pid_t pid = hello.process.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid) << std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125) {
        hello.skipped = "this process may not trace its child (ptrace refused)";
        return;
    }
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP)
        << "not stopped at its exec: status " << status;
    hello.mem.fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(hello.mem.fd, 0) << "/proc/" << pid << "/mem: " << std::strerror(errno);
    hello.block_end = start_of_stack(pid);
    ASSERT_NE(hello.block_end, 0U) << "no startstack in /proc/" << pid << "/stat";
    hello.block = hello.block_end;
    if (stack_grows_up) {
        // argc, each array with its null, then the vector.
        hello.block -= (1 + arguments.size() + 1 + environment.size() + 1) * word_size +
                       kernels_auxv(pid).size();
    }
    hello.stack_mapping = mapping_of(pid, hello.block, 0);
    ASSERT_NE(hello.stack_mapping.second, 0U) << "no mapping holds the argument block";
    hello.as_written.from = stack_grows_up ? hello.stack_mapping.first : hello.block;
    hello.as_written.bytes = hello.mem.bytes(
        hello.as_written.from, stack_grows_up ? hello.block_end : hello.stack_mapping.second);
    ASSERT_TRUE(hello.mem.ok) << "could not read /proc/" << pid << "/mem";
    ASSERT_EQ(ptrace(PTRACE_DETACH, pid, nullptr, nullptr), 0) << std::strerror(errno);
}

// A value from the log qemu-user writes with -d page (QEMU_LOG=page): a
// line of the name and the value, in hexadecimal, as "guest_base  0x1000";
// printf's %p writes a null one as "(nil)". Nothing where it is missing.
std::optional<std::uint64_t> logged(const std::string& log, const std::string& name)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key;
        std::string value;
        if (fields >> key >> value && key == name) {
            return value == "(nil)" ? 0 : std::stoull(value, nullptr, 16);
        }
    }
    return std::nullopt;
}

// The guest's mapping that holds address, [first, second), from the table
// qemu logs (QEMU_LOG=page) after loading the program: its own record of
// the guest's memory, in the guest's addresses. The host's mapping that
// holds the guest's stack may run on into memory of qemu's own, where the
// kernel has merged the two, which qemu's threads write to as they please.
// {0, 0} where the table has none.
std::pair<std::uint64_t, std::uint64_t> guest_mapping_of(const std::string& log,
                                                         std::uint64_t address)
{
    const std::size_t table = log.rfind("page layout changed following binary load");
    if (table == std::string::npos) {
        return {0, 0};
    }
    std::istringstream lines(log.substr(table));
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // start end size prot
    while (std::getline(lines, line)) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (!(fields >> std::hex >> low >> dash >> high) || dash != '-') {
            break;
        }
        if (low <= address && address < high) {
            return {low, high};
        }
    }
    return {0, 0};
}

// Under qemu-user the process is the emulator, which lays out the guest's
// stack itself and would be traced, not the program. So it is asked to stop
// before the guest's first instruction instead: with QEMU_GDB naming a
// socket, it waits there for a debugger, having written the block and its
// log, and goes on when the debugger's connection closes. The log says
// where the guest's memory sits in qemu's (guest_base) and where argv
// starts, just after argc. The variables are in the program's environment
// too, as qemu passes on its own to the guest, and are expected there.
void stop_at_entry_emulated(waiting_hello& hello, std::vector<char*>& argv,
                            std::vector<char*>& envp, const std::string& directory)
{
    const std::string socket_path = directory + "/gdb";
    const std::string log_path = directory + "/qemu.log";
    hello.process = fork_child([&] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (dup2(hello.out.write, 1) != 1 || chdir(directory.c_str()) != 0 ||
            setrlimit(RLIMIT_CORE, &unlimited) != 0) {
            _exit(126);
        }
        execve(program_under_test(), argv.data(), envp.data());
    });
    const pid_t pid = hello.process.pid();
    ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_path.size(), sizeof address.sun_path) << socket_path;
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    const int debugger = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(debugger, 0) << std::strerror(errno);
    const bool connected = seen_within([&] {
        return connect(debugger, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    });
    if (!connected) {
        close(debugger);
        FAIL() << "qemu did not wait for a debugger on " << socket_path;
    }
    const std::string log = read_file(log_path);
    const std::optional<std::uint64_t> base = logged(log, "guest_base");
    const std::optional<std::uint64_t> argv_start = logged(log, "argv_start");
    const std::optional<std::uint64_t> start_stack = logged(log, "start_stack");
    if (!base || !argv_start || !start_stack) {
        close(debugger);
        FAIL() << "no guest_base, argv_start or start_stack in qemu's log:\n" << log;
    }
    hello.mem.fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    hello.mem.offset = *base;
    hello.block = *argv_start - word_size;
    hello.block_end = stack_grows_up ? *start_stack : hello.block;
    hello.stack_mapping = mapping_of(pid, hello.block, hello.mem.offset);
    const std::pair<std::uint64_t, std::uint64_t> guest = guest_mapping_of(log, hello.block);
    if (guest.second != 0) {
        hello.stack_mapping = {std::max(hello.stack_mapping.first, guest.first),
                               std::min(hello.stack_mapping.second, guest.second)};
    }
    hello.as_written.from = stack_grows_up ? hello.stack_mapping.first : hello.block;
    if (hello.mem.fd >= 0 && hello.stack_mapping.second != 0) {
        hello.as_written.bytes = hello.mem.bytes(
            hello.as_written.from, stack_grows_up ? hello.block_end : hello.stack_mapping.second);
    }
    close(debugger);
    ASSERT_GE(hello.mem.fd, 0) << "/proc/" << pid << "/mem: " << std::strerror(errno);
    ASSERT_NE(hello.stack_mapping.second, 0U) << "no mapping of qemu's holds the guest's stack";
    ASSERT_TRUE(hello.mem.ok) << "could not read the guest's stack";
}

// The environment the program is started with: the one above, and under
// qemu-user the emulator's settings, its processor model among them, as
// this program was run with it.
std::vector<std::string> started_environment(const std::string& directory)
{
    std::vector<std::string> env = environment;
    if (emulated()) {
        env.push_back("QEMU_GDB=" + directory + "/gdb");
        env.push_back("QEMU_LOG=page");
        env.push_back("QEMU_LOG_FILENAME=" + directory + "/qemu.log");
        if (const char* cpu = std::getenv("QEMU_CPU"); cpu != nullptr) {
            env.push_back(std::string("QEMU_CPU=") + cpu);
        }
    }
    return env;
}

void end(waiting_hello& hello, int signal = SIGKILL)
{
    int status = 0;
    if (hello.process.pid() > 0) {
        kill(hello.process.pid(), signal);
        EXPECT_TRUE(finished_in_time(hello.process.pid(), status, program_under_test()));
    }
    close_pipe(hello.out);
}

// Where the block cannot be seen before the program runs, the program is
// ended at once and `skipped` says why.
void start_waiting(waiting_hello& hello)
{
    const std::string& directory = hello.directory.path();
    ASSERT_FALSE(directory.empty());
    std::size_t filled = 0;
    ASSERT_TRUE(make_pipe(hello.out));
    ASSERT_TRUE(fill_until_full(hello.out.write, filled));
    ASSERT_TRUE(set_nonblocking(hello.out.write, true));
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = started_environment(directory);
    std::vector<char*> argv = c_argv(args);
    std::vector<char*> envp = c_argv(env);
    if (emulated()) {
        ASSERT_NO_FATAL_FAILURE(stop_at_entry_emulated(hello, argv, envp, directory));
    } else {
        ASSERT_NO_FATAL_FAILURE(stop_at_entry_natively(hello, argv, envp, directory));
    }
    if (!hello.skipped.empty()) {
        end(hello);
        return;
    }
    const std::string task = "/proc/" + std::to_string(hello.process.pid());
    ASSERT_TRUE(seen_within([&] { return blocked_in(task, SYS_ppoll); }))
        << "not seen waiting for room";
}

// The auxiliary vector of the block as written, by type, found past argv
// and envp by their nulls; AT_NULL is in it where it ends the vector.
std::map<std::uint64_t, std::uint64_t> auxv_as_written(waiting_hello& hello)
{
    snapshot& block = hello.as_written;
    std::uint64_t at = hello.block + (1 + block.word(hello.block) + 1) * word_size;
    while (block.ok && block.word(at) != 0) {
        at += word_size;
    }
    at += word_size;
    std::map<std::uint64_t, std::uint64_t> entries;
    for (bool ended = false; block.ok && !ended; at += 2 * word_size) {
        entries[block.word(at)] = block.word(at + word_size);
        ended = block.word(at) == AT_NULL;
    }
    return entries;
}

// What a word of the block is, for a message: counted in words from argc.
std::string part_of_block(std::uint64_t word, std::size_t env_count)
{
    const std::uint64_t argv_end = 1 + arguments.size() + 1;
    const std::uint64_t envp_end = argv_end + env_count + 1;
    if (word == 0) {
        return "argc";
    }
    if (word < argv_end) {
        return "argv[" + std::to_string(word - 1) + "]";
    }
    if (word < envp_end) {
        return "envp[" + std::to_string(word - argv_end) + "]";
    }
    return "auxiliary vector entry " + std::to_string((word - envp_end) / 2);
}

// The block as written must be the one asked for: argc, and argv and envp
// pointing to the strings given to execve; its auxiliary vector ends in
// AT_NULL, and natively is the kernel's own copy. Then, while the program
// waits, the block and its strings must be every byte as written.
TEST(process, leaves_its_argument_block_as_the_kernel_wrote_it)
{
    waiting_hello hello("hello-argument-block");
    ASSERT_NO_FATAL_FAILURE(start_waiting(hello));
    if (!hello.skipped.empty()) {
        GTEST_SKIP() << hello.skipped;
    }
    std::vector<std::string> env = started_environment(hello.directory.path());
    snapshot& block = hello.as_written;
    std::uint64_t at = hello.block;
    EXPECT_EQ(block.word(at), arguments.size()) << "argc";
    at += word_size;
    // An array of count pointers and its null.
    const auto strings_at = [&](std::size_t count) {
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < count; ++i) {
            seen.push_back(block.text(block.word(at)));
            at += word_size;
        }
        EXPECT_EQ(block.word(at), 0U) << "the null after the array";
        at += word_size;
        return seen;
    };
    std::vector<std::string> seen_args = strings_at(arguments.size());
    std::vector<std::string> seen_env = strings_at(env.size());
    if (emulated()) {
        // binfmt_misc without its P flag hands the interpreter the
        // program's path in place of argv[0]; qemu-user builds the guest's
        // environment from a list of its own, in an order of its own.
        if (!seen_args.empty() && seen_args[0] == program_under_test()) {
            seen_args[0] = arguments[0];
        }
        std::sort(env.begin(), env.end());
        std::sort(seen_env.begin(), seen_env.end());
    }
    EXPECT_EQ(seen_args, arguments);
    EXPECT_EQ(seen_env, env);
    const std::uint64_t auxv = at;
    while (block.ok && block.word(at) != AT_NULL) {
        at += 2 * word_size;
    }
    at += 2 * word_size;
    ASSERT_TRUE(block.ok) << "no AT_NULL ends the auxiliary vector as written";
    // The kernel ends the block where the stack starts; qemu-user may pad
    // it to an alignment of its own there.
    if (stack_grows_up && !emulated()) {
        EXPECT_EQ(at, hello.block_end) << "the block does not end where the stack starts";
    }
    if (!emulated()) {
        EXPECT_TRUE(block.bytes.substr(auxv - block.from, at - auxv) ==
                    kernels_auxv(hello.process.pid()))
            << "the auxiliary vector on the stack differs from /proc/PID/auxv";
    }

    const std::string now = hello.mem.bytes(block.from, block.from + block.bytes.size());
    ASSERT_TRUE(hello.mem.ok) << "could not read the program's memory: " << std::strerror(errno);
    for (std::uint64_t offset = 0; offset < now.size(); ++offset) {
        if (now[offset] != block.bytes[offset]) {
            const std::uint64_t address = block.from + offset;
            const bool in_block = address >= hello.block && address < at;
            const std::string what =
                in_block ? part_of_block((address - hello.block) / word_size, env.size())
                : stack_grows_up && address >= at ? "the padding after the auxiliary vector"
                                                  : "the strings";
            ADD_FAILURE() << "the program wrote over its argument block, first at 0x" << std::hex
                          << address << std::dec << " (" << what << ")";
            break;
        }
    }
    end(hello);
}

// hello's stack beyond the block, measured while it waits, at the deepest
// point of its run. The stack beyond the block is new memory, all zeros,
// natively as the kernel maps it and under qemu-user as the emulator maps
// it; whatever the program stores there (return addresses, saved registers,
// its poll entry) leaves words that are not. So the farthest of those from
// the block is as far as the program has reached. It must be within the
// budget the port's ABI sets: each of the frames on its deepest path (the
// entry's, which on SPARC is the register window's save area the kernel
// leaves below argc, start_program, main, the line's printing, write_all,
// the wait) takes at most the ABI's smallest frame and 64 bytes more. A
// program that runs on a frame in the wrong place, or needs kilobytes,
// fails.
constexpr std::uint64_t frames_on_deepest_path = 6;
constexpr std::uint64_t stack_budget = frames_on_deepest_path * (HELLO_SMALLEST_FRAME + 64);

TEST(process, needs_little_stack_beyond_its_argument_block)
{
#ifndef HELLO_OPTIMIZED
    GTEST_SKIP() << "unoptimised, every frame is larger than the budget allows";
#endif
    waiting_hello hello("hello-stack");
    ASSERT_NO_FATAL_FAILURE(start_waiting(hello));
    if (!hello.skipped.empty()) {
        GTEST_SKIP() << hello.skipped;
    }
    // Read up to 64 KiB beyond the block, within the stack's mapping.
    constexpr std::uint64_t reach = 65536;
    const auto [low, high] = hello.stack_mapping;
    const std::uint64_t from =
        stack_grows_up ? hello.block_end : std::max(low, hello.block - reach);
    const std::uint64_t to = stack_grows_up ? std::min(high, hello.block_end + reach) : hello.block;
    const std::string beyond = hello.mem.bytes(from, to);
    ASSERT_TRUE(hello.mem.ok) << "could not read the program's stack: " << std::strerror(errno);
    const std::size_t farthest =
        stack_grows_up ? beyond.find_last_not_of('\0') : beyond.find_first_not_of('\0');
    ASSERT_NE(farthest, std::string::npos) << "nothing stored on the stack beyond the block";
    const std::uint64_t used = stack_grows_up ? farthest + 1 : beyond.size() - farthest;
    EXPECT_LE(used, stack_budget) << "bytes of stack beyond the argument block";
    RecordProperty("stack_used", static_cast<int>(used));
    std::printf("stack used beyond the argument block: %llu bytes of a budget of %llu\n",
                static_cast<unsigned long long>(used),
                static_cast<unsigned long long>(stack_budget));
    end(hello);
}

// Fields of a file of either byte order, read as its header says.
struct elf_reader {
    const std::string& bytes;
    bool big_endian = false;
    bool ok = true;

    std::uint64_t get(std::size_t offset, std::size_t size)
    {
        if (offset + size > bytes.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte =
                static_cast<unsigned char>(bytes[offset + (big_endian ? i : size - 1 - i)]);
            value = value << 8U | byte;
        }
        return value;
    }
};

// The auxiliary vector of a core, from its NT_AUXV note, by type.
std::map<std::uint64_t, std::uint64_t> core_auxv(elf_reader& core, bool& terminated)
{
    std::map<std::uint64_t, std::uint64_t> entries;
    terminated = false;
    const std::uint64_t phoff = core.get(offsetof(elf::Ehdr, e_phoff), elf::address_size);
    const std::uint64_t phnum = core.get(offsetof(elf::Ehdr, e_phnum), 2);
    for (std::uint64_t i = 0; i < phnum && core.ok; ++i) {
        const std::uint64_t header = phoff + i * sizeof(elf::Phdr);
        if (core.get(header + offsetof(elf::Phdr, p_type), 4) != PT_NOTE) {
            continue;
        }
        std::uint64_t note = core.get(header + offsetof(elf::Phdr, p_offset), elf::address_size);
        const std::uint64_t stop =
            note + core.get(header + offsetof(elf::Phdr, p_filesz), elf::address_size);
        while (note + 12 <= stop && core.ok) {
            const std::uint64_t name_size = core.get(note, 4);
            const std::uint64_t size = core.get(note + 4, 4);
            const std::uint64_t type = core.get(note + 8, 4);
            const std::uint64_t data = note + 12 + ((name_size + 3) & ~3ULL);
            if (type == NT_AUXV) {
                const std::size_t word = elf::address_size;
                for (std::uint64_t at = data; at + 2 * word <= data + size && !terminated;
                     at += 2 * word) {
                    entries[core.get(at, word)] = core.get(at + word, word);
                    terminated = core.get(at, word) == AT_NULL;
                }
            }
            note = data + ((size + 3) & ~3ULL);
        }
    }
    return entries;
}

// qemu-user writes a guest's core itself, as qemu_PROGRAM_DATE-PID.core in
// its working directory, its NT_AUXV taken from the auxiliary vector on the
// guest's stack. The expectations are the vector as qemu wrote it before
// the program ran, the test's own ids and hello's ELF header.
TEST(process, dumps_a_core_with_the_true_auxiliary_vector)
{
    if (!emulated()) {
        GTEST_SKIP() << "natively the core goes where the machine's core_pattern says; the memory "
                        "test reads the vector";
    }
#if defined(__riscv) || defined(__alpha__) || defined(__sparc__) || defined(__hppa__)
    // Debian's qemu-user (7.2) has no core-dump code for these guests: the
    // emulator holds no qemu_%s_%s_%d.core name, and a guest ended by
    // SIGQUIT leaves no file.
    GTEST_SKIP() << "this qemu-user writes no core for its guest";
#endif
    waiting_hello hello("hello-core");
    ASSERT_NO_FATAL_FAILURE(start_waiting(hello));
    end(hello, SIGQUIT);
    std::string core_path;
    for (const auto& entry : std::filesystem::directory_iterator(hello.directory.path())) {
        const std::string name = entry.path().filename();
        if (name.rfind("qemu_", 0) == 0 && name.ends_with(".core")) {
            core_path = entry.path();
        }
    }
    ASSERT_FALSE(core_path.empty()) << "no qemu_*.core in " << hello.directory.path();

    const std::string executable_bytes = read_file(program_under_test());
    const std::string core_bytes = read_file(core_path);
    ASSERT_GE(executable_bytes.size(), sizeof(elf::Ehdr));
    ASSERT_GE(core_bytes.size(), sizeof(elf::Ehdr));
    const bool big_endian = executable_bytes[EI_DATA] == ELFDATA2MSB;
    elf_reader file{executable_bytes, big_endian};
    elf_reader core{core_bytes, core_bytes[EI_DATA] == ELFDATA2MSB};
    EXPECT_EQ(core.get(offsetof(elf::Ehdr, e_type), 2), ET_CORE);
    EXPECT_EQ(core.get(offsetof(elf::Ehdr, e_machine), 2),
              file.get(offsetof(elf::Ehdr, e_machine), 2));
    bool terminated = false;
    std::map<std::uint64_t, std::uint64_t> auxv = core_auxv(core, terminated);
    ASSERT_TRUE(core.ok) << core_path << " is truncated";
    EXPECT_TRUE(terminated) << "NT_AUXV has no AT_NULL";
    // Every entry as the emulator wrote it before the program ran.
    EXPECT_EQ(auxv, auxv_as_written(hello));
    EXPECT_EQ(auxv[AT_UID], getuid());
    EXPECT_EQ(auxv[AT_EUID], geteuid());
    EXPECT_EQ(auxv[AT_GID], getgid());
    EXPECT_EQ(auxv[AT_EGID], getegid());
    EXPECT_EQ(auxv[AT_PHNUM], file.get(offsetof(elf::Ehdr, e_phnum), 2));
    EXPECT_EQ(auxv[AT_PHENT], sizeof(elf::Phdr));
    // Both are the load bias plus the file's own address: e_entry, and the
    // program headers' place in the first segment, which maps the file from
    // its start (at address 0 where the file is position-independent, at
    // its fixed address where it is not).
    const std::uint64_t phoff = file.get(offsetof(elf::Ehdr, e_phoff), elf::address_size);
    std::uint64_t first_address = 0;
    for (std::uint64_t i = file.get(offsetof(elf::Ehdr, e_phnum), 2); i > 0; --i) {
        const std::uint64_t header = phoff + (i - 1) * sizeof(elf::Phdr);
        if (file.get(header + offsetof(elf::Phdr, p_type), 4) == PT_LOAD &&
            file.get(header + offsetof(elf::Phdr, p_offset), elf::address_size) == 0) {
            first_address = file.get(header + offsetof(elf::Phdr, p_vaddr), elf::address_size);
        }
    }
    EXPECT_EQ(auxv[AT_ENTRY] - auxv[AT_PHDR],
              file.get(offsetof(elf::Ehdr, e_entry), elf::address_size) - (first_address + phoff));
}

}  // namespace
