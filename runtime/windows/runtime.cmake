# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by runtime/CMakeLists.txt for a Windows port: the runtime (the
# stream's writes and pauses, through KERNEL32.dll alone), the start-up in
# place of a C runtime's, and how an executable on it is linked.

# The runtime layer proper, the memory functions and the start-up, all
# compiled as the runtime is (without_cxx_runtime), freestanding.
add_library(runtime STATIC ${CMAKE_CURRENT_LIST_DIR}/write_all.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/pause_for.cpp)
target_include_directories(runtime PUBLIC ${PROJECT_SOURCE_DIR})
add_library(runtime_memory OBJECT ${memory_sources})
add_library(runtime_start OBJECT ${CMAKE_CURRENT_LIST_DIR}/start.cpp)
foreach(part IN ITEMS runtime runtime_memory runtime_start)
  target_link_libraries(${part} PRIVATE without_cxx_runtime)
  target_compile_options(${part} PRIVATE -ffreestanding)
  set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endforeach()
target_link_libraries(runtime_start PRIVATE runtime)

# Linking runtime_start makes a console program (the console subsystem:
# Windows gives it a console, or the one of whoever started it, and
# standard handles) whose entry is start_program, with nothing of a C
# runtime's start-up, library or import beneath it but KERNEL32.dll's
# import library, laid out by start.ld. The PE header's time stamp is left
# 0, so that two builds are the same bytes. The executable that ships is
# stripped: PE has no note for a debugger to find a separate file by, and
# hello's few functions need none.
set(linker_script ${CMAKE_CURRENT_LIST_DIR}/start.ld)
target_link_options(runtime_start INTERFACE
  -nostdlib
  -nostartfiles
  LINKER:-e,start_program
  LINKER:--subsystem,console
  LINKER:--gc-sections
  LINKER:--no-insert-timestamp
  LINKER:-T,${linker_script}
  "$<$<CONFIG:Release,MinSizeRel>:LINKER:--strip-all>"
  ${code_options})
target_link_libraries(runtime_start INTERFACE kernel32)
set_property(TARGET runtime_start APPEND PROPERTY INTERFACE_LINK_DEPENDS ${linker_script})
# A program on the start-up, as hello is: its own code compiled as the
# runtime's is, and everything beneath it linked in.
function(link_on_start_up target)
  target_link_libraries(${target} PRIVATE runtime_start runtime_memory runtime without_cxx_runtime)
endfunction()
