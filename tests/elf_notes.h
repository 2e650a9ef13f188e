// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The GNU build id an ELF file of the target's class carries in a note
// segment, as its bytes, and as the name a debugger looks its debugging
// information up by: <debug-file-directory>/.build-id/xx/yyyy.debug.
#pragma once

#include <cstring>
#include <string>

#include "tests/elf_class.h"

namespace elf {

// The build id's bytes; empty where the file has none.
inline std::string build_id_of(const std::string& file)
{
    const auto at = [&](std::size_t offset, auto value) {
        if (offset + sizeof value <= file.size()) {
            std::memcpy(&value, file.data() + offset, sizeof value);
        }
        return value;
    };
    const Ehdr header = at(0, Ehdr{});
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const Phdr segment = at(header.e_phoff + i * sizeof(Phdr), Phdr{});
        for (std::size_t offset = segment.p_offset;
             segment.p_type == PT_NOTE &&
             offset + sizeof(Nhdr) <= segment.p_offset + segment.p_filesz;) {
            const Nhdr note = at(offset, Nhdr{});
            const std::size_t name_at = offset + sizeof note;
            const std::size_t id_at = name_at + ((note.n_namesz + 3) & ~3U);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                file.compare(name_at, 4, std::string("GNU\0", 4)) == 0 &&
                id_at + note.n_descsz <= file.size()) {
                return file.substr(id_at, note.n_descsz);
            }
            offset = id_at + ((note.n_descsz + 3) & ~3U);
        }
    }
    return "";
}

// The path of a build id's debug file under a debug file directory.
inline std::string build_id_path(const std::string& id)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : id) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex.size() < 3 ? "" : ".build-id/" + hex.substr(0, 2) + "/" + hex.substr(2) + ".debug";
}

}  // namespace elf
