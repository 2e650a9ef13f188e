# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The linker option that gives another link the build id an executable has:
# --build-id=0x<id>, read from its .note.gnu.build-id, written to OUTPUT
# for the linker to read as a response file.
#   cmake -DOBJCOPY=<objcopy> -DEXECUTABLE=<file> -DOUTPUT=<file> -P build_id.cmake
cmake_minimum_required(VERSION 3.25)
set(note "${OUTPUT}.note")
execute_process(COMMAND "${OBJCOPY}" -O binary --only-section=.note.gnu.build-id "${EXECUTABLE}" "${note}"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "${OBJCOPY}: ${status}\n${err}")
endif()
# An ELF note: name size, descriptor size and type, each a 4-byte word in
# the file's byte order, then the name "GNU\0", then the descriptor, the id.
file(READ "${note}" header LIMIT 16 HEX)
file(READ "${note}" id OFFSET 16 HEX)
file(REMOVE "${note}")
if(NOT header MATCHES "474e5500$" OR id STREQUAL "")
  message(FATAL_ERROR "${EXECUTABLE} has no GNU build id")
endif()
file(WRITE "${OUTPUT}" "--build-id=0x${id}\n")
