// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The architecture's system-call functions, one for each argument count,
// against the kernel itself: for each count a real call whose answer shows
// its every argument, by the number the target's own <asm/unistd.h> gives
// it, with the outcome read back through the C library. Then the signal set
// and struct sigaction as the kernel reads and writes them, held against
// the C library's own sigset_t and sigaction(2); on 32-bit architectures
// the kernel's headers describe neither.
#include "runtime/linux/sys.h"

// The C library's <signal.h> makes sa_handler a macro for a member of its
// own structure's union, which would rewrite the name in ours too, so ours
// is reached through this before that header is read.
namespace {
unsigned long& handler(kernel::sigaction& action)
{
    return action.sa_handler;
}
}  // namespace

#include <asm/unistd.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/helpers.h"

namespace {

using ::PrintTo;

long address(const void* pointer)
{
    return reinterpret_cast<long>(pointer);
}

// A pipe with one byte waiting to be read, so that a call waiting for it to
// be readable answers at once.
class readable_pipe : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(make_pipe(ends));
        ASSERT_EQ(write(ends.write, "x", 1), 1) << std::strerror(errno);
    }
    void TearDown() override
    {
        close_pipe(ends);
    }
    [[nodiscard]] int read_end() const
    {
        return ends.read;
    }
    [[nodiscard]] int write_end() const
    {
        return ends.write;
    }

  private:
    pipe_ends ends;
};

// The set of the given signals, built bit by bit with signal_bit.
kernel::sigset_t kernel_set(std::initializer_list<int> signals)
{
    kernel::sigset_t set{};
    for (const int signal : signals) {
        const kernel::sigset_t bit = kernel::signal_bit(signal);
        for (std::size_t word = 0; word < sizeof(set.sig) / sizeof(set.sig[0]); ++word) {
            set.sig[word] |= bit.sig[word];
        }
    }
    return set;
}

// The same set as the C library builds it. Its sigset_t is larger than the
// kernel's, and hands the kernel its first sigset_size bytes.
sigset_t library_set(std::initializer_list<int> signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals) {
        sigaddset(&set, signal);
    }
    return set;
}

bool same_set(const kernel::sigset_t& ours, const sigset_t& library)
{
    return std::memcmp(&ours, &library, kernel::sigset_size) == 0;
}

// Signals whose settings the cases change, each restored afterwards: one
// below 32 and one above, which on a 32-bit architecture is in the set's
// second word. The C library's SIGRTMIN is a call, not a constant.
int high_signal()
{
    return SIGRTMIN + 2;
}

TEST(system_call, with_no_argument_gives_the_process_and_thread_ids)
{
    EXPECT_EQ(system_call0(__NR_getpid), getpid());
    EXPECT_EQ(system_call0(__NR_gettid), gettid());
}

TEST_F(readable_pipe, one_argument_dup_copies_that_descriptor)
{
    const long copy = system_call1(__NR_dup, read_end());
    ASSERT_GE(copy, 0) << std::strerror(static_cast<int>(-copy));
    struct stat original {};
    struct stat copied {};
    ASSERT_EQ(fstat(read_end(), &original), 0);
    ASSERT_EQ(fstat(static_cast<int>(copy), &copied), 0);
    close(static_cast<int>(copy));
    EXPECT_NE(copy, read_end());
    EXPECT_EQ(copied.st_dev, original.st_dev);
    EXPECT_EQ(copied.st_ino, original.st_ino);
}

TEST(system_call, two_arguments_getcwd_fills_the_buffer_within_its_size)
{
    char expected[PATH_MAX];
    ASSERT_NE(getcwd(expected, sizeof(expected)), nullptr) << std::strerror(errno);
    char buffer[PATH_MAX];
    const long length =
        system_call2(__NR_getcwd, address(buffer), static_cast<long>(sizeof(buffer)));
    EXPECT_EQ(length, static_cast<long>(std::strlen(expected) + 1));
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(system_call2(__NR_getcwd, address(buffer), 1), -ERANGE);
}

TEST_F(readable_pipe, three_arguments_write_sends_that_many_bytes)
{
    EXPECT_EQ(system_call3(__NR_write, write_end(), address("abc"), 2), 2);
    char received[4] = {};
    EXPECT_EQ(read(read_end(), received, sizeof(received)), 3);
    EXPECT_STREQ(received, "xab");
}

// The voluntary switches of this thread, as the C library's getrusage reads
// them, and one more for each time the thread sleeps.
TEST(system_call, getrusage_counts_the_threads_sleeps)
{
    kernel::rusage before{};
    ASSERT_EQ(sys_getrusage(kernel::rusage_thread, &before), 0);
    struct rusage library {};
    ASSERT_EQ(getrusage(RUSAGE_THREAD, &library), 0) << std::strerror(errno);
    // glibc makes each counter a member of a union with a word of its own.
    const long library_count = library.ru_nvcsw;  // NOLINT(cppcoreguidelines-pro-type-union-access)
    EXPECT_EQ(before.ru_nvcsw, library_count);
    constexpr int sleeps = 3;
    for (int i = 0; i < sleeps; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kernel::rusage after{};
    ASSERT_EQ(sys_getrusage(kernel::rusage_thread, &after), 0);
    EXPECT_GE(after.ru_nvcsw - before.ru_nvcsw, sleeps);
}

// ppoll and pselect6 take a signal mask with its size, which the kernel
// refuses unless it is the size of its own set: their last argument shows.
struct mask_size_case {
    const char* name;
    unsigned long size;
    long expected;
};

const mask_size_case mask_size_cases[] = {
    {"the_kernels_set_size", kernel::sigset_size, 1},
    {"twice_that", 2 * kernel::sigset_size, -EINVAL},
};

class mask_size : public readable_pipe, public testing::WithParamInterface<mask_size_case> {};

TEST_P(mask_size, five_arguments_ppoll_checks_the_masks_size)
{
    const kernel::sigset_t mask = kernel_set({SIGUSR1});
    pollfd entry{read_end(), POLLIN, 0};
    // No time limit: the pipe is readable already, and a 32-bit
    // architecture's ppoll takes 32-bit time.
    EXPECT_EQ(system_call5(__NR_ppoll, address(&entry), 1, 0, address(&mask),
                           static_cast<long>(GetParam().size)),
              GetParam().expected);
    if (GetParam().expected == 1) {
        EXPECT_EQ(entry.revents, POLLIN);
    }
}

TEST_P(mask_size, six_arguments_pselect6_checks_the_masks_size)
{
    const kernel::sigset_t mask = kernel_set({SIGUSR1});
    // pselect6's sixth argument: the mask and its size, side by side.
    const struct {
        const kernel::sigset_t* set;
        unsigned long size;
    } mask_and_size{&mask, GetParam().size};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(read_end(), &readable);
    EXPECT_EQ(system_call6(__NR_pselect6, read_end() + 1, address(&readable), 0, 0, 0,
                           address(&mask_and_size)),
              GetParam().expected);
    if (GetParam().expected == 1) {
        EXPECT_TRUE(FD_ISSET(read_end(), &readable));
    }
}

INSTANTIATE_TEST_SUITE_P(system_call, mask_size, testing::ValuesIn(mask_size_cases),
                         testing::PrintToStringParamName());

// The thread's signal mask and one signal's action, as they were, put back
// after each case.
class signal_settings : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &saved_mask), 0);
        ASSERT_EQ(sigaction(SIGUSR1, nullptr, &saved_action), 0) << std::strerror(errno);
    }
    void TearDown() override
    {
        pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
        sigaction(SIGUSR1, &saved_action, nullptr);
    }

  private:
    sigset_t saved_mask{};
    struct sigaction saved_action {};
};

TEST_F(signal_settings, the_mask_is_the_c_librarys_set_both_ways)
{
    const sigset_t before = library_set({SIGUSR2, high_signal()});
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &before, nullptr), 0);

    const kernel::sigset_t more = kernel_set({SIGUSR1, high_signal()});
    kernel::sigset_t old{};
    ASSERT_EQ(sys_rt_sigprocmask(SIG_BLOCK, &more, &old), 0);
    EXPECT_TRUE(same_set(old, before));
    EXPECT_TRUE(same_set(kernel_set({SIGUSR2, high_signal()}), before));

    sigset_t after;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    EXPECT_TRUE(same_set(kernel_set({SIGUSR1, SIGUSR2, high_signal()}), after));
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        const bool blocked = signal == SIGUSR1 || signal == SIGUSR2 || signal == high_signal();
        EXPECT_EQ(sigismember(&after, signal), blocked ? 1 : 0) << "signal " << signal;
    }
}

TEST_F(signal_settings, rt_sigprocmask_refuses_another_set_size)
{
    const kernel::sigset_t set = kernel_set({SIGUSR1});
    EXPECT_EQ(system_call4(__NR_rt_sigprocmask, SIG_BLOCK, address(&set), 0,
                           static_cast<long>(2 * kernel::sigset_size)),
              -EINVAL);
}

TEST_F(signal_settings, the_action_set_here_is_the_one_sigaction_reads)
{
    kernel::sigaction action{};
    handler(action) = reinterpret_cast<unsigned long>(SIG_IGN);
    action.sa_flags = SA_RESTART;
    action.sa_mask = kernel_set({SIGUSR2, high_signal()});
    ASSERT_EQ(sys_rt_sigaction(SIGUSR1, &action, nullptr), 0);

    struct sigaction seen {};
    ASSERT_EQ(sigaction(SIGUSR1, nullptr, &seen), 0) << std::strerror(errno);
    EXPECT_EQ(seen.sa_handler, SIG_IGN);
    EXPECT_NE(seen.sa_flags & SA_RESTART, 0);
    EXPECT_EQ(seen.sa_flags & SA_NODEFER, 0);
    EXPECT_TRUE(same_set(action.sa_mask, library_set({SIGUSR2, high_signal()})));
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        const bool masked = signal == SIGUSR2 || signal == high_signal();
        EXPECT_EQ(sigismember(&seen.sa_mask, signal), masked ? 1 : 0) << "signal " << signal;
    }
}

TEST_F(signal_settings, the_action_sigaction_sets_is_the_one_read_here)
{
    struct sigaction set {};
    set.sa_handler = SIG_IGN;
    set.sa_flags = SA_NODEFER;
    set.sa_mask = library_set({SIGTERM, high_signal()});
    ASSERT_EQ(sigaction(SIGUSR1, &set, nullptr), 0) << std::strerror(errno);

    kernel::sigaction seen{};
    ASSERT_EQ(sys_rt_sigaction(SIGUSR1, nullptr, &seen), 0);
    EXPECT_EQ(handler(seen), reinterpret_cast<unsigned long>(SIG_IGN));
    EXPECT_NE(seen.sa_flags & SA_NODEFER, 0U);
    EXPECT_EQ(seen.sa_flags & SA_RESTART, 0U);
    EXPECT_TRUE(same_set(seen.sa_mask, set.sa_mask));
}

}  // namespace
