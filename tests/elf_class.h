// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// The ELF structures of the class the target's files have: 64-bit where its
// pointers are 64 bits wide, 32-bit where they are 32, as the compiler
// building the tests says (__SIZEOF_POINTER__).
#pragma once

#include <elf.h>

#include <cstddef>
#include <type_traits>

namespace elf {

inline constexpr bool wide = __SIZEOF_POINTER__ == 8;
template <typename W, typename N> using pick = std::conditional_t<wide, W, N>;

inline constexpr unsigned char file_class = wide ? ELFCLASS64 : ELFCLASS32;
using Ehdr = pick<Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = pick<Elf64_Phdr, Elf32_Phdr>;
using Shdr = pick<Elf64_Shdr, Elf32_Shdr>;
using Dyn = pick<Elf64_Dyn, Elf32_Dyn>;
using Nhdr = pick<Elf64_Nhdr, Elf32_Nhdr>;
using Word = pick<Elf64_Word, Elf32_Word>;
// p_align, d_val, an auxiliary vector entry's type and value: a word as
// wide as an address.
using Xword = pick<Elf64_Xword, Elf32_Word>;
inline constexpr std::size_t address_size = sizeof(Xword);

}  // namespace elf
