// SPDX-License-Identifier: MIT
// The built executable as a file, and the system calls it makes.
#include <elf.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures.h"
#include "tests/programs.h"

namespace {

// Whether this build type makes the image that ships (Release, MinSizeRel):
// stripped, no build id, 16 KiB or less. Every other build type keeps the
// symbols and a GNU build id, for the tools that split off the debugging
// information. The build says which it is, and the image must agree.
constexpr bool ships = HELLO_SHIPPED_IMAGE != 0;

template <typename T> T at(const std::string& image, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= image.size()) {
        std::memcpy(&value, image.data() + offset, sizeof(T));
    } else {
        ADD_FAILURE() << "truncated at " << offset;
    }
    return value;
}

TEST(image, is_a_static_pie_that_needs_no_loader)
{
    const std::string image = read_file(HELLO_PATH);
    ASSERT_GE(image.size(), sizeof(Elf64_Ehdr));
    auto header = at<Elf64_Ehdr>(image, 0);
    ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
    EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
    EXPECT_EQ(header.e_machine, HELLO_ELF_MACHINE) << "built for another architecture";
    EXPECT_EQ(header.e_type, ET_DYN) << "position-independent, so loaded at a random address";

    bool has_stack_header = false;
    int loaded = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        auto segment = at<Elf64_Phdr>(image, header.e_phoff + i * sizeof(Elf64_Phdr));
        EXPECT_NE(segment.p_type, static_cast<Elf64_Word>(PT_INTERP)) << "asks for a loader";
        EXPECT_NE(segment.p_type, static_cast<Elf64_Word>(PT_TLS));
        if (segment.p_type == PT_LOAD) {
            ++loaded;
            // Offset and address 0, aligned to the largest page this
            // architecture's kernels use: it maps whatever their page size.
            EXPECT_EQ(segment.p_offset, 0U);
            EXPECT_EQ(segment.p_vaddr, 0U);
            EXPECT_GE(segment.p_align, static_cast<Elf64_Xword>(HELLO_MAX_PAGE_SIZE));
            EXPECT_EQ(segment.p_flags, static_cast<Elf64_Word>(PF_R | PF_X))
                << "loaded segment " << i << " is not read and execute only";
        }
        if (segment.p_type == PT_GNU_STACK) {
            has_stack_header = true;
            EXPECT_EQ(segment.p_flags & PF_X, 0U) << "executable stack";
        }
        if (segment.p_type == PT_DYNAMIC) {
            for (std::size_t offset = segment.p_offset;
                 offset + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
                 offset += sizeof(Elf64_Dyn)) {
                auto entry = at<Elf64_Dyn>(image, offset);
                if (entry.d_tag == DT_NULL) {
                    break;
                }
                // DT_DEBUG is for a loader to write into, and this image is
                // read-only: ld.so --list, and so ldd, would crash on it.
                for (auto forbidden :
                     {DT_NEEDED, DT_TEXTREL, DT_INIT, DT_INIT_ARRAY, DT_PREINIT_ARRAY, DT_DEBUG}) {
                    EXPECT_NE(entry.d_tag, forbidden) << "dynamic tag " << entry.d_tag;
                }
                // Some linkers name an empty relocation table; it must stay
                // empty.
                for (auto size : {DT_RELASZ, DT_RELSZ, DT_PLTRELSZ}) {
                    if (entry.d_tag == size) {
                        EXPECT_EQ(at<Elf64_Xword>(image, offset + offsetof(Elf64_Dyn, d_un)), 0U)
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

std::vector<Elf64_Shdr> sections(const std::string& image)
{
    auto header = at<Elf64_Ehdr>(image, 0);
    std::vector<Elf64_Shdr> result;
    result.reserve(header.e_shnum);
    for (int i = 0; i < header.e_shnum; ++i) {
        result.push_back(at<Elf64_Shdr>(image, header.e_shoff + i * sizeof(Elf64_Shdr)));
    }
    return result;
}

bool has_symbols(const std::string& image)
{
    return std::ranges::any_of(
        sections(image), [](const Elf64_Shdr& section) { return section.sh_type == SHT_SYMTAB; });
}

TEST(image, is_16_kib_or_less_when_it_ships)
{
    if (!ships) {
        GTEST_SKIP() << "this build type keeps the symbols; the limit is the shipped image's";
    }
    const std::string image = read_file(HELLO_PATH);
    EXPECT_LE(image.size(), 16U * 1024) << "larger than 16 KiB";
}

// The build id is in a note segment. No build has the compiler's .comment.
TEST(image, keeps_symbols_and_a_build_id_exactly_when_it_does_not_ship)
{
    const std::string image = read_file(HELLO_PATH);
    ASSERT_GE(image.size(), sizeof(Elf64_Ehdr));
    auto header = at<Elf64_Ehdr>(image, 0);
    std::vector<Elf64_Shdr> all = sections(image);
    ASSERT_LT(header.e_shstrndx, all.size());
    const Elf64_Shdr& names = all[header.e_shstrndx];
    for (const auto& section : all) {
        std::string name(image.c_str() + names.sh_offset + section.sh_name);
        EXPECT_NE(name, ".comment");
    }

    bool build_id = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        auto segment = at<Elf64_Phdr>(image, header.e_phoff + i * sizeof(Elf64_Phdr));
        for (std::size_t offset = segment.p_offset;
             segment.p_type == PT_NOTE &&
             offset + sizeof(Elf64_Nhdr) <= segment.p_offset + segment.p_filesz;) {
            auto note = at<Elf64_Nhdr>(image, offset);
            build_id =
                build_id || (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                             image.compare(offset + sizeof note, 4, std::string("GNU\0", 4)) == 0);
            offset += sizeof note + ((note.n_namesz + 3) & ~3U) + ((note.n_descsz + 3) & ~3U);
        }
    }
    EXPECT_EQ(has_symbols(image), !ships)
        << (ships ? "the image that ships keeps its symbols" : "the symbols were stripped");
    EXPECT_EQ(build_id, !ships) << (ships ? "the image that ships has a build id"
                                          : "no build id to find the debugging information by");
}

// ldd, which users and packaging tools run on any binary, runs the loader
// in list mode on it; that must say the program needs no library, not crash.
TEST(image, ldd_says_it_is_statically_linked)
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
// exit_group: nothing to set up, nothing to clean up.
TEST(image, makes_three_system_calls)
{
#ifdef HELLO_EMULATED
    // strace would count qemu's own calls; qemu's -strace logs the
    // program's. The execve is the kernel's start of qemu, not a call the
    // program makes, so it does not show.
    temporary_file log("hello-qemu-strace");
    ASSERT_FALSE(log.path().empty());
    const run_result run =
        run_program({QEMU_PATH, "-strace", "-D", log.path(), HELLO_PATH}, "/dev/null");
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
    EXPECT_NE(calls[0].find(",14) = 14"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("exit_group(0)", 0), 0U) << calls[1];
#else
    if (!is_executable(STRACE_PATH)) {
        GTEST_SKIP() << "strace is not installed: apt-get install strace";
    }
    const traced_run traced = traced_system_calls(STRACE_PATH, {HELLO_PATH});
    ASSERT_TRUE(traced.calls) << traced.failure;
    const std::vector<std::string>& calls = *traced.calls;
    ASSERT_EQ(calls.size(), 3U) << testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("execve(", 0), 0U) << calls[0];
    EXPECT_EQ(calls[1], "write(1, \"Hello, world!\\n\", 14) = 14");
    EXPECT_EQ(calls[2].rfind("exit_group(0)", 0), 0U) << calls[2];
#endif
}

}  // namespace
