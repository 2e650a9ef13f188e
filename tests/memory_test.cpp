// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The runtime's four memory functions, which the compiler may call in the
// executable. The build compiles runtime/mem*.cpp for this test under other
// names, so that this hosted program keeps its C library's own, and checks
// each against what the function must do, byte by byte over a whole buffer,
// so that a write outside the destination shows too.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "tests/helpers.h"

extern "C" {
void* runtime_memcpy(void* destination, const void* source, unsigned long size);
void* runtime_memmove(void* destination, const void* source, unsigned long size);
void* runtime_memset(void* destination, int value, unsigned long size);
int runtime_memcmp(const void* left, const void* right, unsigned long size);
}

namespace {

using ::PrintTo;

using bytes = std::vector<unsigned char>;

// No two neighbouring bytes alike, so a copy from the wrong place shows.
bytes numbered(std::size_t size)
{
    bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    return data;
}

constexpr std::size_t buffer_size = 96;

// A copy within one buffer, from `from` to `to`.
struct copy_case {
    const char* name;
    void* (*copy)(void*, const void*, unsigned long);
    std::size_t to;
    std::size_t from;
    std::size_t size;
};

class copies : public testing::TestWithParam<copy_case> {};

TEST_P(copies, the_source_as_it_was_before)
{
    const copy_case& c = GetParam();
    bytes buffer = numbered(buffer_size);
    bytes expected = buffer;
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(c.from), c.size,
                expected.begin() + static_cast<std::ptrdiff_t>(c.to));

    void* result = c.copy(buffer.data() + c.to, buffer.data() + c.from, c.size);
    EXPECT_EQ(result, buffer.data() + c.to) << "returns the destination";
    EXPECT_EQ(buffer, expected);
}

// Unaligned: ends that fall inside a machine word, on both sides.
// clang-format off
const copy_case copy_cases[] = {
    {"memcpy_nothing",                         runtime_memcpy,  8,  48, 0},
    {"memcpy_one_byte",                        runtime_memcpy,  8,  48, 1},
    {"memcpy_aligned",                         runtime_memcpy,  0,  48, 32},
    {"memcpy_unaligned",                       runtime_memcpy,  3,  53, 37},
    {"memmove_nothing",                        runtime_memmove, 9,  5,  0},
    {"memmove_one_byte",                       runtime_memmove, 9,  5,  1},
    {"memmove_apart",                          runtime_memmove, 1,  50, 41},
    {"memmove_onto_itself",                    runtime_memmove, 7,  7,  40},
    // Overlapping: a forward copy onto a later place would copy bytes it has
    // already overwritten, a backward one onto an earlier place likewise.
    {"memmove_overlapping_to_a_later_place",   runtime_memmove, 13, 3,  61},
    {"memmove_overlapping_to_an_earlier_place", runtime_memmove, 3,  13, 61},
    {"memmove_overlapping_by_one_byte_later",   runtime_memmove, 4,  3,  50},
    {"memmove_overlapping_by_one_byte_earlier", runtime_memmove, 3,  4,  50},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(memory, copies, testing::ValuesIn(copy_cases),
                         testing::PrintToStringParamName());

struct fill_case {
    const char* name;
    std::size_t offset;
    std::size_t size;
    int value;
    unsigned char stored;  // the value converted to unsigned char
};

class fills : public testing::TestWithParam<fill_case> {};

TEST_P(fills, with_the_value_as_a_byte)
{
    const fill_case& c = GetParam();
    bytes buffer = numbered(buffer_size);
    bytes expected = buffer;
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(c.offset), c.size, c.stored);

    void* result = runtime_memset(buffer.data() + c.offset, c.value, c.size);
    EXPECT_EQ(result, buffer.data() + c.offset) << "returns the destination";
    EXPECT_EQ(buffer, expected);
}

// clang-format off
const fill_case fill_cases[] = {
    {"nothing",            8, 0,  0x5a,  0x5a},
    {"one_byte",           8, 1,  0x5a,  0x5a},
    {"zero",               0, 64, 0,     0x00},
    {"unaligned",          3, 61, 0x5a,  0x5a},
    {"high_bit",           5, 30, 0x80,  0x80},
    {"minus_one",          5, 30, -1,    0xff},
    {"higher_bits_ignored", 5, 30, 0x1a5, 0xa5},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(memory, fills, testing::ValuesIn(fill_cases),
                         testing::PrintToStringParamName());

struct compare_case {
    const char* name;
    bytes left;
    bytes right;
    std::size_t size;
    int sign;  // of the result: -1, 0 or 1
};

class compares : public testing::TestWithParam<compare_case> {};

TEST_P(compares, the_first_differing_byte_as_unsigned)
{
    const compare_case& c = GetParam();
    const int result = runtime_memcmp(c.left.data(), c.right.data(), c.size);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << "result " << result;
}

// clang-format off
const compare_case compare_cases[] = {
    {"nothing",                 {1},             {2},             0, 0},
    {"one_byte_equal",          {7},             {7},             1, 0},
    {"equal",                   numbered(61),    numbered(61),    61, 0},
    {"less",                    {1, 2, 3},       {1, 2, 4},       3, -1},
    {"greater",                 {1, 2, 4},       {1, 2, 3},       3, 1},
    // A signed comparison would put 0x80 below 0x7f.
    {"high_bit_is_greater",     {0x80},          {0x7f},          1, 1},
    {"high_bit_is_not_less",    {0x7f},          {0x80},          1, -1},
    {"first_difference_decides", {0x01, 0xff},   {0x02, 0x00},    2, -1},
    {"bytes_past_the_end_ignored", {1, 2, 3, 9}, {1, 2, 3, 0},    3, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(memory, compares, testing::ValuesIn(compare_cases),
                         testing::PrintToStringParamName());

}  // namespace
