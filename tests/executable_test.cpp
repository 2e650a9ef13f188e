// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The built executable as a file, and the system calls it makes.
#include <elf.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/elf_class.h"
#include "tests/elf_notes.h"
#include "tests/helpers.h"
#include "tests/programs.h"

namespace {

// Whether this build type makes the executable that ships: Release and
// MinSizeRel do, stripped, 16 KiB or less, with its debugging information
// beside it in <executable>.debug. Every other build type (Debug,
// RelWithDebInfo, and the None a packager builds) keeps the symbols, for
// the tools that split off the debugging information. Every one has a GNU
// build id, which is how those tools and debuggers find it.
constexpr bool ships = std::string_view(HELLO_BUILD_TYPE) == "Release" ||
                       std::string_view(HELLO_BUILD_TYPE) == "MinSizeRel";

template <typename T> T at(const std::string& file, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= file.size()) {
        std::memcpy(&value, file.data() + offset, sizeof(T));
    } else {
        ADD_FAILURE() << "truncated at " << offset;
    }
    return value;
}

TEST(executable, is_a_static_pie_that_needs_no_loader)
{
    const std::string file = read_file(HELLO_PATH);
    ASSERT_GE(file.size(), sizeof(elf::Ehdr));
    auto header = at<elf::Ehdr>(file, 0);
    ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
    EXPECT_EQ(header.e_ident[EI_CLASS], elf::file_class);
    EXPECT_EQ(header.e_machine, HELLO_ELF_MACHINE) << "built for another architecture";
    // Position-independent, so loaded at a random address, and starting at
    // address 0 as ld -pie lays an executable out; or, where the
    // architecture's code holds link-time addresses, linked at the address
    // its arch.cmake names (the architecture test holds it against the
    // linker's own).
#ifdef HELLO_LOAD_ADDRESS
    const elf::Xword start = HELLO_LOAD_ADDRESS;
    EXPECT_EQ(header.e_type, ET_EXEC);
#else
    const elf::Xword start = 0;
    EXPECT_EQ(header.e_type, ET_DYN);
#endif

    bool has_stack_header = false;
    int loaded = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        auto segment = at<elf::Phdr>(file, header.e_phoff + i * sizeof(elf::Phdr));
        EXPECT_NE(segment.p_type, static_cast<elf::Word>(PT_INTERP)) << "asks for a loader";
        EXPECT_NE(segment.p_type, static_cast<elf::Word>(PT_TLS));
        if (segment.p_type == PT_LOAD) {
            ++loaded;
            // Offset 0 and the start above, aligned to the largest page this
            // architecture's kernels use: it maps whatever their page size.
            EXPECT_EQ(segment.p_offset, 0U);
            EXPECT_EQ(segment.p_vaddr, start);
            EXPECT_GE(segment.p_align, static_cast<elf::Xword>(HELLO_MAX_PAGE_SIZE));
            EXPECT_EQ(segment.p_flags, static_cast<elf::Word>(PF_R | PF_X))
                << "loaded segment " << i << " is not read and execute only";
        }
        if (segment.p_type == PT_GNU_STACK) {
            has_stack_header = true;
            EXPECT_EQ(segment.p_flags & PF_X, 0U) << "executable stack";
        }
        if (segment.p_type == PT_DYNAMIC) {
            for (std::size_t offset = segment.p_offset;
                 offset + sizeof(elf::Dyn) <= segment.p_offset + segment.p_filesz;
                 offset += sizeof(elf::Dyn)) {
                auto entry = at<elf::Dyn>(file, offset);
                if (entry.d_tag == DT_NULL) {
                    break;
                }
                // DT_DEBUG is for a loader to write into, and the executable is
                // read-only: ld.so --list, and so ldd, would crash on it.
                for (auto forbidden :
                     {DT_NEEDED, DT_TEXTREL, DT_INIT, DT_INIT_ARRAY, DT_PREINIT_ARRAY, DT_DEBUG}) {
                    EXPECT_NE(entry.d_tag, forbidden) << "dynamic tag " << entry.d_tag;
                }
                // Some linkers name an empty relocation table; it must stay
                // empty.
                for (auto size : {DT_RELASZ, DT_RELSZ, DT_RELRSZ, DT_PLTRELSZ}) {
                    if (entry.d_tag == size) {
                        EXPECT_EQ(at<elf::Xword>(file, offset + offsetof(elf::Dyn, d_un)), 0U)
                            << "relocations, tag " << size;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(has_stack_header) << "without PT_GNU_STACK the stack may be executable";
    // A second, writable segment costs a mapping at every exec, and a data
    // limit of 0 makes the kernel refuse it.
    EXPECT_EQ(loaded, 1) << "loaded segments";
}

std::vector<elf::Shdr> sections(const std::string& file)
{
    auto header = at<elf::Ehdr>(file, 0);
    std::vector<elf::Shdr> result;
    result.reserve(header.e_shnum);
    for (int i = 0; i < header.e_shnum; ++i) {
        result.push_back(at<elf::Shdr>(file, header.e_shoff + i * sizeof(elf::Shdr)));
    }
    return result;
}

bool has_symbols(const std::string& file)
{
    return std::ranges::any_of(
        sections(file), [](const elf::Shdr& section) { return section.sh_type == SHT_SYMTAB; });
}

// The branch protection the compiler was asked for, as its own predefined
// macros say for the flags this test was built with, the executable's: the
// property word of the GNU property note that claims it, and the bits
// claimed. Zero where the flags ask for none.
struct claimed_protection {
    elf::Word type = 0;
    elf::Word bits = 0;
};
constexpr claimed_protection asked_for()
{
    claimed_protection claim;
#if (defined(__x86_64__) || defined(__i386__)) && defined(__CET__)
    claim.type = GNU_PROPERTY_X86_FEATURE_1_AND;
    claim.bits = ((__CET__ & 1) != 0 ? GNU_PROPERTY_X86_FEATURE_1_IBT : 0U) |
                 ((__CET__ & 2) != 0 ? GNU_PROPERTY_X86_FEATURE_1_SHSTK : 0U);
#elif defined(__aarch64__)
#if defined(__ARM_FEATURE_BTI_DEFAULT)
    claim.type = GNU_PROPERTY_AARCH64_FEATURE_1_AND;
    claim.bits |= GNU_PROPERTY_AARCH64_FEATURE_1_BTI;
#endif
#if defined(__ARM_FEATURE_PAC_DEFAULT)
    claim.type = GNU_PROPERTY_AARCH64_FEATURE_1_AND;
    claim.bits |= GNU_PROPERTY_AARCH64_FEATURE_1_PAC;
#endif
#endif
    return claim;
}

std::size_t align_up(std::size_t offset, std::size_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

// The GNU property notes among the notes in [offset, offset + size), laid
// out at the given alignment (4, or 8 as property notes are): each
// property's word and the first 4 bytes of its data, 8-aligned.
std::vector<claimed_protection> properties(const std::string& file, std::size_t offset,
                                           std::size_t size, std::size_t alignment)
{
    std::vector<claimed_protection> result;
    const std::size_t end = offset + size;
    alignment = std::max<std::size_t>(alignment, 4);
    while (offset + sizeof(elf::Nhdr) <= end) {
        auto note = at<elf::Nhdr>(file, offset);
        const std::size_t name = offset + sizeof note;
        const std::size_t desc = align_up(name + note.n_namesz, alignment);
        if (note.n_type == NT_GNU_PROPERTY_TYPE_0 && note.n_namesz == 4 &&
            file.compare(name, 4, std::string("GNU\0", 4)) == 0) {
            for (std::size_t p = desc; p + 8 <= desc + note.n_descsz;) {
                const auto type = at<elf::Word>(file, p);
                const auto data_size = at<elf::Word>(file, p + 4);
                result.push_back({type, data_size >= 4 ? at<elf::Word>(file, p + 8) : 0U});
                p = align_up(p + 8 + data_size, elf::address_size);
            }
        }
        offset = align_up(desc + note.n_descsz, alignment);
    }
    return result;
}

// A claim of branch protection (x86's IBT and SHSTK, on x86-64 and i386
// alike; arm64's BTI and PAC) is made exactly when the compiler was asked
// for it, and is then in force: in a PT_GNU_PROPERTY segment inside the
// loaded segment, where the kernel looks for it, and qemu-user too, which
// enforces BTI, so on arm64 every process test runs the executable under
// it. The note lies nowhere else, and no such segment stands empty (arm64's
// kernel refuses to exec that).
TEST(executable, claims_the_branch_protection_it_was_built_with_and_puts_it_in_force)
{
    const std::string file = read_file(HELLO_PATH);
    ASSERT_GE(file.size(), sizeof(elf::Ehdr));
    auto header = at<elf::Ehdr>(file, 0);
    const claimed_protection expected = asked_for();

    std::vector<elf::Phdr> segments;
    elf::Phdr loaded{};
    for (int i = 0; i < header.e_phnum; ++i) {
        auto segment = at<elf::Phdr>(file, header.e_phoff + i * sizeof(elf::Phdr));
        if (segment.p_type == PT_GNU_PROPERTY) {
            segments.push_back(segment);
        }
        if (segment.p_type == PT_LOAD) {
            loaded = segment;
        }
    }
    std::vector<claimed_protection> claims;
    for (const auto& segment : segments) {
        EXPECT_GE(segment.p_offset, loaded.p_offset);
        EXPECT_LE(segment.p_offset + segment.p_filesz, loaded.p_offset + loaded.p_filesz)
            << "PT_GNU_PROPERTY outside the loaded segment";
        for (auto claim : properties(file, segment.p_offset, segment.p_filesz, segment.p_align)) {
            claims.push_back(claim);
        }
    }
    for (const auto& section : sections(file)) {
        if (section.sh_type != SHT_NOTE) {
            continue;
        }
        const bool in_force = std::ranges::any_of(segments, [&](const elf::Phdr& segment) {
            return section.sh_offset >= segment.p_offset &&
                   section.sh_offset + section.sh_size <= segment.p_offset + segment.p_filesz;
        });
        EXPECT_TRUE(
            in_force ||
            properties(file, section.sh_offset, section.sh_size, section.sh_addralign).empty())
            << "a GNU property note outside PT_GNU_PROPERTY, claimed but not in force";
    }

    if (expected.type == 0) {
        EXPECT_TRUE(segments.empty()) << "PT_GNU_PROPERTY, but the flags ask for no protection";
        return;
    }
    ASSERT_EQ(segments.size(), 1U) << "branch protection asked for, but not put in force";
    const auto claim = std::ranges::find_if(
        claims, [&](const claimed_protection& c) { return c.type == expected.type; });
    ASSERT_NE(claim, claims.end())
        << "PT_GNU_PROPERTY holds no claim of property " << std::hex << expected.type;
    EXPECT_EQ(claim->bits, expected.bits) << "the claim is not what the compiler was asked for";
}

TEST(executable, is_16_kib_or_less_when_it_ships)
{
    if (!ships) {
        GTEST_SKIP() << "this build type keeps the symbols; the limit is the shipped executable's";
    }
    const std::string file = read_file(HELLO_PATH);
    EXPECT_LE(file.size(), 16U * 1024) << "larger than 16 KiB";
}

// Every build has a build id in a note segment; the symbols are the
// executable's own where it does not ship, and its debug file's where it
// does, which has the same id. No build has the compiler's .comment.
TEST(executable, has_a_build_id_and_its_symbols_where_a_debugger_looks)
{
    const std::string file = read_file(HELLO_PATH);
    ASSERT_GE(file.size(), sizeof(elf::Ehdr));
    auto header = at<elf::Ehdr>(file, 0);
    std::vector<elf::Shdr> all = sections(file);
    ASSERT_LT(header.e_shstrndx, all.size());
    const elf::Shdr& names = all[header.e_shstrndx];
    for (const auto& section : all) {
        std::string name(file.c_str() + names.sh_offset + section.sh_name);
        EXPECT_NE(name, ".comment");
    }
    const std::string id = elf::build_id_of(file);
    EXPECT_EQ(id.size(), 20U) << "no SHA-1 build id to find the debugging information by";
    EXPECT_EQ(has_symbols(file), !ships)
        << (ships ? "the executable that ships keeps its symbols" : "the symbols were stripped");
    if (ships) {
        const std::string debug = read_file(std::string(HELLO_PATH) + ".debug");
        ASSERT_FALSE(debug.empty()) << HELLO_PATH << ".debug: no debug file beside it";
        EXPECT_TRUE(has_symbols(debug)) << "the debug file holds no symbols";
        EXPECT_EQ(elf::build_id_of(debug), id) << "the debug file is of another build";
    }
}

// ldd, which users and packaging tools run on any binary, runs the loader
// in list mode on it; that must say the program needs no library, not crash.
TEST(executable, ldd_says_it_is_statically_linked)
{
    SKIP_UNDER_EMULATION("the machine's ldd is for its own architecture");
    if (!is_executable(LDD_PATH)) {
        GTEST_SKIP() << "ldd is not installed: apt-get install libc-bin";
    }
    temporary_file listing("hello-ldd");
    ASSERT_FALSE(listing.path().empty());
    const run_result run = run_program({LDD_PATH, HELLO_PATH}, listing.path(), true);
    ASSERT_TRUE(run.status) << run.failure;
    const std::string output = read_file(listing.path());
    EXPECT_EQ(output, "\tstatically linked\n");
    EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0)
        << "ldd status " << *run.status;
}

// The whole run is execve, one write of the line to descriptor 1, and
// exit_group: nothing to set up, nothing to clean up. A write that fails
// for good (a full device, a closed descriptor) is the same three calls:
// nothing is asked of the descriptor after such a failure, and nothing is
// tried again.
struct traced_case {
    const char* name;
    const char* output;  // standard output, closed where empty
    int error;           // what the write fails with, 0 where it does not
};

using ::PrintTo;

class system_calls : public testing::TestWithParam<traced_case> {};

// Under emulation strace would count qemu's own calls; qemu's -strace logs
// the program's, where the build names the qemu that runs it (a cross
// build). The execve is the kernel's start of qemu, not a call the program
// makes, so it does not show.
void expect_calls_under_qemu(const traced_case& c)
{
#ifdef QEMU_PATH
    if (*c.output == '\0') {
        GTEST_SKIP() << "under qemu-user: qemu opens its log on the lowest free descriptor, "
                        "which would be the program's standard output";
    }
    const std::string outcome =
        c.error == 0 ? "14"
                     : "-1 errno=" + std::to_string(c.error) + " (" + std::strerror(c.error) + ")";
    temporary_file log("hello-qemu-strace");
    ASSERT_FALSE(log.path().empty());
    const run_result run =
        run_program({QEMU_PATH, "-strace", "-D", log.path(), HELLO_PATH}, c.output);
    ASSERT_TRUE(run.status) << run.failure;
    ASSERT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0)
        << "status " << *run.status;
    std::istringstream lines(read_file(log.path()));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) {
        calls.push_back(line.substr(line.find(' ') + 1));  // after the process id
    }
    ASSERT_EQ(calls.size(), 2U) << testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("write(1,", 0), 0U) << calls[0];
    EXPECT_NE(calls[0].find(",14) = " + outcome), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("exit_group(0)", 0), 0U) << calls[1];
#else
    (void)c;
    GTEST_SKIP() << "under qemu-user through binfmt_misc: strace would count qemu's calls, and "
                    "this build names no qemu to log the program's";
#endif
}

TEST_P(system_calls, are_one_write_and_exit_group)
{
    const traced_case& c = GetParam();
    if (emulated()) {
        expect_calls_under_qemu(c);
        return;
    }
    if (!is_executable(STRACE_PATH)) {
        GTEST_SKIP() << "strace is not installed: apt-get install strace";
    }
    const std::string outcome = c.error == 0 ? "14"
                                             : std::string("-1 ") + strerrorname_np(c.error) +
                                                   " (" + std::strerror(c.error) + ")";
    const traced_run traced = traced_system_calls(STRACE_PATH, {HELLO_PATH}, c.output);
    ASSERT_TRUE(traced.calls) << traced.failure;
    const std::vector<std::string>& calls = *traced.calls;
    ASSERT_EQ(calls.size(), 3U) << testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("execve(", 0), 0U) << calls[0];
    EXPECT_EQ(calls[1], "write(1, \"Hello, world!\\n\", 14) = " + outcome);
    EXPECT_EQ(calls[2].rfind("exit_group(0)", 0), 0U) << calls[2];
}

const traced_case traced_cases[] = {
    {"normal", "/dev/null", 0},
    {"full_device", "/dev/full", ENOSPC},
    {"standard_output_closed", "", EBADF},
};
INSTANTIATE_TEST_SUITE_P(executable, system_calls, testing::ValuesIn(traced_cases),
                         testing::PrintToStringParamName());

}  // namespace
