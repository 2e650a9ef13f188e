// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Line printing on a packet-mode pipe, where every write request arrives as
// a packet of its own: one read returning the whole line shows that it went
// out as one request.
#include "runtime/println.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "tests/helpers.h"

namespace {

using ::PrintTo;

struct line_case {
    const char* name;
    // A lambda without captures converts to this plain pointer, so each row can fix its own number
    // and types of operands.
    write_result (*print)(int fd);
    std::string expected;
};

// The text ends at the first NUL, so 'b' must not be printed although it lies within the array.
const char with_nul[] = {'a', '\0', 'b', '\0'};
// With no NUL to stop at, the length has to come from the array's bound, 2.
const char unterminated[] = {'x', 'y'};

const line_case line_cases[] = {
    {"greeting", [](int fd) { return println(fd, "Hello, world!"); }, "Hello, world!\n"},
    {"no_operands", [](int fd) { return println(fd); }, "\n"},
    {"empty_text", [](int fd) { return println(fd, ""); }, "\n"},
    {"blanks_between", [](int fd) { return println(fd, "a", "bc", "d"); }, "a bc d\n"},
    {"empty_operands_keep_their_blanks", [](int fd) { return println(fd, "", "", ""); }, "  \n"},
    {"text_as_it_stands", [](int fd) { return println(fd, " \"%s\\t\" "); }, " \"%s\\t\" \n"},
    {"text_ends_at_nul", [](int fd) { return println(fd, with_nul, "c"); }, "a c\n"},
    {"array_without_nul", [](int fd) { return println(fd, unterminated); }, "xy\n"},
};

class prints_a_line : public testing::TestWithParam<line_case> {};

TEST_P(prints_a_line, in_one_write_request)
{
    const line_case& c = GetParam();
    pipe_ends pipe;
    ASSERT_TRUE(make_pipe(pipe, O_DIRECT));

    write_result result = c.print(pipe.write);
    EXPECT_EQ(result.written, c.expected.size());
    EXPECT_EQ(result.error, 0);

    // A read drops whatever part of a packet does not fit, so the buffer must exceed the longest
    // expected line.
    char packet[4096];
    ssize_t n = read(pipe.read, packet, sizeof packet);
    // A failed read gives -1, which is taken as length 0 here, since converted to size_t it would
    // be huge.
    EXPECT_EQ(std::string(packet, n > 0 ? static_cast<std::size_t>(n) : 0), c.expected);

    // The write end is still open, so a blocking read on the drained pipe would hang. Had "a bc
    // d\n" gone out as 6 bytes and then 1, the next read would return 1, not -1.
    ASSERT_TRUE(set_nonblocking(pipe.read, true));
    EXPECT_EQ(read(pipe.read, packet, sizeof packet), -1) << "more than one write request";
    close_pipe(pipe);
}

INSTANTIATE_TEST_SUITE_P(println, prints_a_line, testing::ValuesIn(line_cases),
                         testing::PrintToStringParamName());

TEST(println, gives_back_the_streams_failure)
{
    // Writes to this device fail with ENOSPC, so no byte counts as written.
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    write_result result = println(full, "Hello, world!");
    close(full);
    EXPECT_EQ(result.written, 0U);
    EXPECT_EQ(result.error, -ENOSPC);
}

}  // namespace
