# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the top CMakeLists.txt for a Windows port (cmake/ports.cmake):
# hello.exe, a console program on a runtime of its own (runtime/windows/),
# its tests, run here under Wine (tests/windows/), and its zip
# (packaging/windows/). Linux's install layout, manual page, packages, image
# and benchmark have no place here.
hello_port_field(HELLO_PROCESSOR ${HELLO_PORT_NAME} PROCESSOR)
hello_port_field(HELLO_TRIPLET ${HELLO_PORT_NAME} TRIPLET)
message(STATUS "hello for ${HELLO_PORT_NAME}, runtime/windows")
hello_fact(processor ${HELLO_PROCESSOR})
hello_fact(triplet ${HELLO_TRIPLET})

# The programs built here, the tests and the hello they start, run under
# Wine, in a prefix of the build's own (cmake/wine), unless the build names
# an emulator of its own.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  hello_system_field(wine windows EMULATOR)
  find_program(WINE ${wine})
  set(HELLO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  # The wine found, which the tests' checks of it looked at; where there is
  # none, its name, for cmake/wine to say it is missing.
  set(wine_program ${wine})
  if(WINE)
    set(wine_program ${WINE})
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine ${HELLO_WINE_PREFIX} ${wine_program})
endif()
hello_fact(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})

# CMake links every Windows program with a list of the Win32 libraries; the
# runtime names the one it imports from, KERNEL32.dll, itself.
set(CMAKE_CXX_STANDARD_LIBRARIES "")
add_subdirectory(runtime)

add_executable(hello main/main.cpp)
link_on_start_up(hello)
hello_fact(executable $<TARGET_FILE:hello>)
# `cmake --install` puts hello.exe in bin/ and the documents the zip holds
# beside it in share/doc/hello/, as under Linux; the zip is what ships.
include(GNUInstallDirs)
install(TARGETS hello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE NEWS README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_subdirectory(packaging/windows)
if(BUILD_TESTING)
  add_subdirectory(tests/windows)
endif()
