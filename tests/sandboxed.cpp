// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Runs a program with some system calls answered by an errno instead of
// the kernel, or, where ERRNO is `kill`, ending it as they are made:
//   sandboxed ERRNO CALL[,CALL...] PROGRAM [ARGUMENT...]
// A CALL is a name, this machine's call of that name, or ARCH:NUMBER, the
// call of that number made by a process of that audit architecture
// (AUDIT_ARCH_*, in decimal), as the kernel reports it in seccomp_data.
// The second is for a program this machine's kernel runs as another
// architecture, as an x86-64 kernel runs i386 programs, whose calls the
// caller numbers from that architecture's own headers. A name stands for
// every form of the call this machine has (ppoll and ppoll_time64); one it
// has no such call for is passed over. It is built for the machine the tests
// run on, even in a cross build: under qemu-user the filter must apply to
// the host calls qemu makes for the program, since qemu refuses seccomp to
// the programs it runs. Set-up failures exit 125.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct call {
    const char* name;
    long number;
};

// A name stands for the call in each of its forms: where long is 32 bits,
// ppoll and clock_nanosleep have 64-bit-time twins, which the program
// tries first, and a sandbox that means to refuse the wait refuses both.
const call known_calls[] = {
    {"write", SYS_write},         {"fcntl", SYS_fcntl},
    {"ppoll", SYS_ppoll},
#ifdef SYS_ppoll_time64
    {"ppoll", SYS_ppoll_time64},  {"clock_nanosleep", SYS_clock_nanosleep_time64},
#endif
#ifdef SYS_poll
    {"poll", SYS_poll},
#endif
    {"nanosleep", SYS_nanosleep}, {"clock_nanosleep", SYS_clock_nanosleep},
    {"getrusage", SYS_getrusage},
};

bool is_known_elsewhere(const std::string& name)
{
    return name == "poll";
}

// ARCH:NUMBER, both decimal.
bool parse_numbered(const std::string& text, unsigned long& architecture, unsigned long& number)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    char* end = nullptr;
    architecture = std::strtoul(text.c_str(), &end, 10);
    if (end != text.c_str() + colon) {
        return false;
    }
    number = std::strtoul(text.c_str() + colon + 1, &end, 10);
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        (void)std::fputs("usage: sandboxed ERRNO CALL[,CALL...] PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    const bool kill = std::strcmp(argv[1], "kill") == 0;
    char* end_of_number = nullptr;
    const long error = kill ? 0 : std::strtol(argv[1], &end_of_number, 10);
    if (!kill && (*end_of_number != '\0' || error <= 0 || error > 4095)) {
        (void)std::fprintf(stderr, "sandboxed: %s is not an errno\n", argv[1]);
        return 125;
    }
    const sock_filter load_number = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    const sock_filter refuse =
        BPF_STMT(BPF_RET | BPF_K,
                 kill ? SECCOMP_RET_KILL_PROCESS : SECCOMP_RET_ERRNO | static_cast<__u32>(error));
    std::vector<sock_filter> program;
    std::string names = argv[2];
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = names.find(',', start);
        end = end == std::string::npos ? names.size() : end;
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        bool found = false;
        unsigned long architecture = 0;
        unsigned long number = 0;
        if (parse_numbered(name, architecture, number)) {
            found = true;
            program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(architecture), 0, 3));
            program.push_back(load_number);
            program.push_back(
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(number), 0, 1));
            program.push_back(refuse);
        }
        for (const call& c : known_calls) {
            if (name == c.name) {
                found = true;
                program.push_back(load_number);
                program.push_back(
                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(c.number), 0, 1));
                program.push_back(refuse);
            }
        }
        if (!found && !is_known_elsewhere(name)) {
            (void)std::fprintf(stderr, "sandboxed: no system call %s\n", name.c_str());
            return 125;
        }
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
        std::perror("sandboxed: seccomp");
        return 125;
    }
    execv(argv[3], argv + 3);
    std::perror("sandboxed: execv");
    return 125;
}
