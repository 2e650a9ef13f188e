# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by runtime/CMakeLists.txt for a Windows port: the runtime (the
# stream's writes and pauses, through KERNEL32.dll alone), the start-up in
# place of a C runtime's, and how an executable on it is linked.

# The runtime layer proper, and the memory functions the compiler may call,
# all compiled as the runtime is (without_cxx_runtime), freestanding.
add_library(runtime STATIC ${CMAKE_CURRENT_LIST_DIR}/write_all.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/pause_for.cpp)
target_include_directories(runtime PUBLIC ${PROJECT_SOURCE_DIR})
add_library(runtime_memory OBJECT memcmp.cpp memcpy.cpp memmove.cpp memset.cpp)
add_library(runtime_start OBJECT ${CMAKE_CURRENT_LIST_DIR}/start.cpp)
foreach(part IN ITEMS runtime runtime_memory runtime_start)
  target_link_libraries(${part} PRIVATE without_cxx_runtime)
  target_compile_options(${part} PRIVATE -ffreestanding)
  set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endforeach()
target_link_libraries(runtime_start PRIVATE runtime)
target_compile_options(runtime_memory PRIVATE -fno-lto)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(memcmp.cpp memcpy.cpp memmove.cpp memset.cpp
    PROPERTIES COMPILE_OPTIONS -fno-tree-loop-distribute-patterns)
endif()

# A console program (the console subsystem: Windows gives it a console, or
# the one of whoever started it, and standard handles) whose entry is
# start_program, with nothing of a C runtime's start-up, library or import
# beneath it, laid out by start.ld. The PE header's time stamp is left 0, so
# that two builds are the same bytes. The executable that ships is stripped: PE has no note for
# a debugger to find a separate file by, and hello's few functions need none.
set(HELLO_WINDOWS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/start.ld CACHE INTERNAL "")
set(HELLO_WINDOWS_LINK_OPTIONS
  -nostdlib
  -nostartfiles
  LINKER:-e,start_program
  LINKER:--subsystem,console
  LINKER:--gc-sections
  LINKER:--no-insert-timestamp
  LINKER:-T,${CMAKE_CURRENT_LIST_DIR}/start.ld
  "$<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>"
  ${code_options}
  CACHE INTERNAL "How a Windows executable on the runtime is linked")
function(link_on_start_up target)
  target_link_libraries(${target} PRIVATE runtime_start runtime_memory runtime without_cxx_runtime)
  target_link_options(${target} PRIVATE ${HELLO_WINDOWS_LINK_OPTIONS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HELLO_WINDOWS_LINKER_SCRIPT})
  target_link_libraries(${target} PRIVATE kernel32)
endfunction()
