// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// hello.exe as a file, read by the PE/COFF format Microsoft documents: what
// Windows' loader is told before any of the program runs. Built for this
// machine, not for Windows, and needs no Wine.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/helpers.h"

namespace {

// Whether this build type makes the executable that ships, stripped:
// Release and MinSizeRel. The others keep their symbols.
constexpr bool ships = std::string_view(HELLO_BUILD_TYPE) == "Release" ||
                       std::string_view(HELLO_BUILD_TYPE) == "MinSizeRel";

// The format's numbers that tell the two ports' images apart: the COFF
// header's machine and the optional header's magic, PE32+ for x86-64 and
// PE32 for x86.
struct port_format {
    const char* port;
    std::uint16_t machine;
    std::uint16_t magic;
};
constexpr port_format port_formats[] = {
    {"windows-amd64", 0x8664, 0x20b},  // IMAGE_FILE_MACHINE_AMD64, PE32+
    {"windows-i386", 0x14c, 0x10b},    // IMAGE_FILE_MACHINE_I386, PE32
};

// COFF header characteristics, section flags, the optional header's
// subsystem, and the data directories by their index.
constexpr std::uint16_t image_file_executable_image = 0x0002;
constexpr std::uint16_t image_file_dll = 0x2000;
constexpr std::uint32_t image_scn_mem_execute = 0x20000000;
constexpr std::uint16_t image_subsystem_windows_cui = 3;
constexpr std::size_t import_directory = 1;
constexpr std::size_t tls_directory = 9;
constexpr std::size_t delay_import_directory = 13;

struct section {
    std::string name;
    std::uint32_t virtual_size;
    std::uint32_t virtual_address;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
    std::uint32_t characteristics;
};

struct directory {
    std::uint32_t rva;
    std::uint32_t size;
};

// The headers of a PE image, as far as these cases read them; what cannot
// be read is a failure, reported where it is found, that leaves `read`
// false.
struct pe_image {
    bool read = false;
    std::size_t file_size = 0;
    std::uint16_t machine = 0;
    std::uint16_t characteristics = 0;
    std::uint16_t magic = 0;
    std::uint32_t entry_point = 0;
    std::uint16_t subsystem = 0;
    std::vector<directory> directories;
    std::vector<section> sections;
    std::vector<std::string> imported_dlls;
};

// Little-endian fields at an offset, checked against the file's end.
class bytes {
  public:
    explicit bytes(std::string data) : data_(std::move(data))
    {
    }
    [[nodiscard]] std::size_t size() const
    {
        return data_.size();
    }
    template <typename T> bool get(std::size_t offset, T& value) const
    {
        if (offset > data_.size() || data_.size() - offset < sizeof(T)) {
            return false;
        }
        std::uint64_t v = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) {
            v = (v << 8) | static_cast<unsigned char>(data_[offset + i]);
        }
        value = static_cast<T>(v);
        return true;
    }
    // The NUL-terminated string at offset, or at most limit bytes of it.
    bool string_at(std::size_t offset, std::string& value, std::size_t limit = 256) const
    {
        if (offset >= data_.size()) {
            return false;
        }
        const std::size_t end = data_.find('\0', offset);
        value = data_.substr(offset, std::min(end, data_.size()) - offset);
        if (value.size() > limit) {
            value.resize(limit);
        }
        return end != std::string::npos;
    }

  private:
    std::string data_;
};

// The file offset of a relative virtual address, through the section whose
// bytes in the file hold it.
bool file_offset(const pe_image& image, std::uint32_t rva, std::size_t& offset)
{
    for (const section& s : image.sections) {
        if (rva >= s.virtual_address && rva - s.virtual_address < s.raw_size) {
            offset = std::size_t{s.raw_offset} + (rva - s.virtual_address);
            return true;
        }
    }
    return false;
}

bool read_imports(const bytes& file, pe_image& image)
{
    const directory imports = image.directories[import_directory];
    if (imports.rva == 0) {
        return true;
    }
    std::size_t entry = 0;
    if (!file_offset(image, imports.rva, entry)) {
        ADD_FAILURE() << "the import directory lies in no section";
        return false;
    }
    // Import directory entries of 20 bytes, the name's RVA at 12, up to one
    // of zeros.
    for (;; entry += 20) {
        std::uint32_t lookup = 0;
        std::uint32_t name_rva = 0;
        std::uint32_t address_table = 0;
        if (!file.get(entry, lookup) || !file.get(entry + 12, name_rva) ||
            !file.get(entry + 16, address_table)) {
            ADD_FAILURE() << "the import directory runs past the file's end";
            return false;
        }
        if (lookup == 0 && name_rva == 0 && address_table == 0) {
            return true;
        }
        std::size_t name_offset = 0;
        std::string name;
        if (!file_offset(image, name_rva, name_offset) || !file.string_at(name_offset, name)) {
            ADD_FAILURE() << "an imported DLL's name cannot be read";
            return false;
        }
        image.imported_dlls.push_back(name);
    }
}

pe_image read_pe(const std::string& path)
{
    pe_image image;
    const bytes file(read_file(path));
    image.file_size = file.size();
    std::uint16_t mz = 0;
    std::uint32_t pe_offset = 0;
    std::uint32_t signature = 0;
    if (!file.get(0, mz) || mz != 0x5a4d || !file.get(0x3c, pe_offset) ||
        !file.get(pe_offset, signature) || signature != 0x00004550) {
        ADD_FAILURE() << path << " has no MZ header leading to a PE signature";
        return image;
    }
    // The COFF header follows the signature, the optional header follows it.
    const std::size_t coff = std::size_t{pe_offset} + 4;
    std::uint16_t section_count = 0;
    std::uint16_t optional_size = 0;
    const std::size_t optional = coff + 20;
    std::uint32_t directory_count = 0;
    if (!file.get(coff, image.machine) || !file.get(coff + 2, section_count) ||
        !file.get(coff + 16, optional_size) || !file.get(coff + 18, image.characteristics) ||
        !file.get(optional, image.magic) || !file.get(optional + 16, image.entry_point) ||
        !file.get(optional + 68, image.subsystem)) {
        ADD_FAILURE() << path << ": the headers run past the file's end";
        return image;
    }
    // PE32+ has an 8-byte image base and stack and heap sizes, PE32 4-byte
    // ones and a BaseOfData besides, so its data directories start earlier.
    const std::size_t directories = optional + (image.magic == 0x20b ? 112 : 96);
    if (!file.get(directories - 4, directory_count) || directory_count > 16 ||
        directories + directory_count * 8 > optional + optional_size) {
        ADD_FAILURE() << path << ": no data directories where the optional header has them";
        return image;
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        directory d{0, 0};
        if (i < directory_count) {
            file.get(directories + i * 8, d.rva);
            file.get(directories + i * 8 + 4, d.size);
        }
        image.directories.push_back(d);
    }
    // The section table, 40 bytes a section, after the optional header.
    for (std::size_t i = 0; i < section_count; ++i) {
        const std::size_t at = optional + optional_size + i * 40;
        section s{};
        if (!file.string_at(at, s.name, 8) || !file.get(at + 8, s.virtual_size) ||
            !file.get(at + 12, s.virtual_address) || !file.get(at + 16, s.raw_size) ||
            !file.get(at + 20, s.raw_offset) || !file.get(at + 36, s.characteristics)) {
            ADD_FAILURE() << path << ": the section table runs past the file's end";
            return image;
        }
        image.sections.push_back(s);
    }
    image.read = read_imports(file, image);
    return image;
}

const pe_image& hello_exe()
{
    static const pe_image image = read_pe(HELLO_PATH);
    return image;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(executable, is_a_pe_executable_for_the_port)
{
    const pe_image& image = hello_exe();
    ASSERT_TRUE(image.read);
    const auto format =
        std::find_if(std::begin(port_formats), std::end(port_formats), [](const port_format& f) {
            return std::string_view(f.port) == HELLO_PORT_NAME;
        });
    ASSERT_NE(format, std::end(port_formats)) << "no PE format known for " << HELLO_PORT_NAME;
    EXPECT_EQ(image.machine, format->machine) << "built for another processor";
    EXPECT_EQ(image.magic, format->magic) << "PE32+ is 0x20b, PE32 0x10b";
    EXPECT_NE(image.characteristics & image_file_executable_image, 0) << "not marked executable";
    EXPECT_EQ(image.characteristics & image_file_dll, 0) << "a DLL, not a program";
}

// A console program: Windows gives it the console of whoever starts it, or
// a new one, and standard handles, and a command prompt waits for it.
TEST(executable, is_a_console_program)
{
    const pe_image& image = hello_exe();
    ASSERT_TRUE(image.read);
    EXPECT_EQ(image.subsystem, image_subsystem_windows_cui)
        << "3 is the console subsystem, 2 a windowed program's";
}

// KERNEL32.dll alone, in every Windows: no C runtime (msvcrt, ucrtbase),
// nor GCC's or mingw's own DLLs, which a machine without mingw lacks; and
// none named for loading later, on first use.
TEST(executable, imports_from_kernel32_alone)
{
    const pe_image& image = hello_exe();
    ASSERT_TRUE(image.read);
    ASSERT_EQ(image.imported_dlls.size(), 1u) << testing::PrintToString(image.imported_dlls);
    // Windows' DLL names are not case-sensitive.
    EXPECT_EQ(lower(image.imported_dlls[0]), "kernel32.dll");
    EXPECT_EQ(image.directories[delay_import_directory].rva, 0u) << "DLLs loaded on first use";
}

// No thread-local storage, whose callbacks the loader would run before the
// entry point, and no table of constructors, which nothing here would run.
TEST(executable, has_no_thread_local_storage_or_constructors)
{
    const pe_image& image = hello_exe();
    ASSERT_TRUE(image.read);
    EXPECT_EQ(image.directories[tls_directory].rva, 0u);
    EXPECT_EQ(image.directories[tls_directory].size, 0u);
    for (const section& s : image.sections) {
        for (const char* forbidden : {".tls", ".CRT", ".ctors", ".dtors"}) {
            EXPECT_NE(s.name, forbidden) << "a " << forbidden << " section";
        }
    }
}

TEST(executable, starts_in_its_code)
{
    const pe_image& image = hello_exe();
    ASSERT_TRUE(image.read);
    const auto holder =
        std::find_if(image.sections.begin(), image.sections.end(), [&](const section& s) {
            return image.entry_point >= s.virtual_address &&
                   image.entry_point - s.virtual_address < s.virtual_size;
        });
    ASSERT_NE(holder, image.sections.end()) << "the entry point lies in no section";
    EXPECT_NE(holder->characteristics & image_scn_mem_execute, 0u)
        << "the entry point lies in " << holder->name << ", which is not executable";
}

TEST(executable, is_small)
{
    if (!ships) {
        GTEST_SKIP() << "a " << HELLO_BUILD_TYPE << " build keeps its symbols";
    }
    EXPECT_LE(hello_exe().file_size, 4096u);
}

}  // namespace
