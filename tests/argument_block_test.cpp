// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The argument block the kernel writes where the stack starts (argc, argv,
// envp and the auxiliary vector) as a running hello leaves it: read from its
// memory while it waits, and, under qemu-user, from the core it dumps.
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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

// A hello started with the arguments and environment above, in directory
// with no limit on its core's size, blocked on standard output: a
// non-blocking pipe that is full.
struct waiting_hello {
    child_process process;
    pipe_ends out;
};

void start_waiting(waiting_hello& hello, const std::string& directory)
{
    const long ppoll_number = ppoll_as_proc_shows_it();
    ASSERT_GE(ppoll_number, 0) << "no thread of this program was seen in ppoll";
    std::size_t filled = 0;
    ASSERT_TRUE(make_pipe(hello.out));
    ASSERT_TRUE(fill_until_full(hello.out.write, filled));
    ASSERT_TRUE(set_nonblocking(hello.out.write, true));
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = environment;
    std::vector<char*> argv = c_argv(args);
    std::vector<char*> envp = c_argv(env);
    hello.process = fork_child([&] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (dup2(hello.out.write, 1) != 1 || chdir(directory.c_str()) != 0 ||
            setrlimit(RLIMIT_CORE, &unlimited) != 0) {
            _exit(126);
        }
        execve(program_under_test(), argv.data(), envp.data());
    });
    ASSERT_GT(hello.process.pid(), 0) << "fork: " << std::strerror(errno);
    const std::string task = "/proc/" + std::to_string(hello.process.pid());
    const bool waiting =
        seen_within([&] { return is_call(syscall_in_progress(task), ppoll_number); });
    ASSERT_TRUE(waiting) << "not seen waiting for room";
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

// startstack, field 28 of /proc/PID/stat counted after the parenthesised
// name: where the stack starts, bprm->p once the kernel has written the
// block (load_elf_binary, fs/binfmt_elf.c). Where the stack grows down,
// the block is written upward from there, argc first; where it grows up,
// as on PA-RISC alone (CONFIG_STACK_GROWSUP), it is written from argc
// upward to end there, just past the auxiliary vector's AT_NULL entry
// (create_elf_tables).
#ifdef __hppa__
constexpr bool stack_grows_up = true;
#else
constexpr bool stack_grows_up = false;
#endif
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

// The waiting program's memory, read through /proc/PID/mem. Its words are
// this program's, both coming from one build; an address on a 32-bit
// stack may lie above 2 GiB, beyond a 32-bit off_t, so it is read with
// pread64.
struct memory {
    int fd = -1;
    bool ok = true;

    bool read(void* into, std::size_t size, std::uint64_t address)
    {
        ok = ok &&
             pread64(fd, into, size, static_cast<off64_t>(address)) == static_cast<ssize_t>(size);
        return ok;
    }

    std::uint64_t word(std::uint64_t address)
    {
        std::uintptr_t value = 0;
        read(&value, sizeof value, address);
        return value;
    }

    std::string text(std::uint64_t address)
    {
        std::string result;
        char c = 0;
        while (read(&c, 1, address++) && c != '\0') {
            result += c;
        }
        return result;
    }
};

TEST(process, leaves_its_argument_block_as_the_kernel_wrote_it)
{
    SKIP_UNDER_EMULATION("/proc/PID/stat and auxv are qemu's own; the core test reads the guest's");
    const temporary_directory directory("hello-argument-block");
    ASSERT_FALSE(directory.path().empty());
    waiting_hello hello;
    ASSERT_NO_FATAL_FAILURE(start_waiting(hello, directory.path()));
    const std::string task = "/proc/" + std::to_string(hello.process.pid());
    const int fd = open((task + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << task << "/mem: " << std::strerror(errno);
    memory mem{fd};

    std::uint64_t at = start_of_stack(hello.process.pid());
    ASSERT_NE(at, 0U) << "no startstack in " << task << "/stat";
    constexpr std::uint64_t word_size = sizeof(std::uintptr_t);
    // The kernel's own copy of the auxiliary vector, to its AT_NULL entry:
    // for a 32-bit process a 64-bit kernel's copy can run on past it in
    // zeros.
    std::string kernels = read_file(task + "/auxv");
    for (std::size_t entry = 0; entry + 2 * word_size <= kernels.size(); entry += 2 * word_size) {
        std::uintptr_t type = 0;
        std::memcpy(&type, kernels.data() + entry, sizeof type);
        if (type == AT_NULL) {
            kernels.resize(entry + 2 * word_size);
            break;
        }
    }
    ASSERT_GE(kernels.size(), 2 * word_size);
    if (stack_grows_up) {
        // argc, each array with its null, then the vector.
        at -= (1 + arguments.size() + 1 + environment.size() + 1) * word_size + kernels.size();
    }
    EXPECT_EQ(mem.word(at), arguments.size()) << "argc";
    at += word_size;
    for (const std::vector<std::string>* strings : {&arguments, &environment}) {
        for (const std::string& expected : *strings) {
            EXPECT_EQ(mem.text(mem.word(at)), expected);
            at += word_size;
        }
        EXPECT_EQ(mem.word(at), 0U) << "the null after the array";
        at += word_size;
    }
    std::string on_stack(kernels.size(), '\0');
    ASSERT_TRUE(mem.read(on_stack.data(), on_stack.size(), at));
    EXPECT_TRUE(on_stack == kernels)
        << "the auxiliary vector on the stack differs from " << task << "/auxv";
    EXPECT_TRUE(mem.ok) << "could not read " << task << "/mem: " << std::strerror(errno);
    close(fd);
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
// guest's stack. The expectations are the test's own ids and hello's ELF
// header.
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
    const temporary_directory directory("hello-core");
    ASSERT_FALSE(directory.path().empty());
    waiting_hello hello;
    ASSERT_NO_FATAL_FAILURE(start_waiting(hello, directory.path()));
    end(hello, SIGQUIT);
    std::string core_path;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        const std::string name = entry.path().filename();
        if (name.rfind("qemu_", 0) == 0 && name.ends_with(".core")) {
            core_path = entry.path();
        }
    }
    ASSERT_FALSE(core_path.empty()) << "no qemu_*.core in " << directory.path();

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
