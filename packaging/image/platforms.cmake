# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Prints, one line for each port in cmake/ports.cmake, what building,
# packaging and running it takes: its processor, Debian's and the RPM's
# names for it, the OCI platform, the qemu-user program, and its cross
# compiler (- for the port this machine's own compiler builds for), as
#   <processor> <deb> <rpm> <architecture> <variant or -> <qemu> <g++ or ->
# for the .ci scripts and the release, which read these by position.
#   cmake -DSOURCE=<source dir> -P platforms.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ports.cmake)
find_program(host_cxx NAMES c++ g++ REQUIRED NO_CACHE)
hello_port_of_compiler(own ${host_cxx})
hello_ports(ports)
foreach(deb IN LISTS ports)
  foreach(field PROCESSOR RPM OCI QEMU TRIPLET)
    hello_port_field(${field} ${deb} ${field})
  endforeach()
  # Every platform of a port has one architecture; the variants, if any,
  # are joined with commas.
  set(architecture "")
  set(variants "")
  foreach(platform IN LISTS OCI)
    string(REPLACE "/" ";" parts "${platform}")
    list(GET parts 1 architecture)
    list(LENGTH parts count)
    if(count EQUAL 3)
      list(GET parts 2 variant)
      list(APPEND variants ${variant})
    endif()
  endforeach()
  list(JOIN variants "," variants)
  if(variants STREQUAL "")
    set(variants -)
  endif()
  set(compiler ${TRIPLET}-g++)
  if(deb STREQUAL own)
    set(compiler -)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "${PROCESSOR} ${deb} ${RPM} ${architecture} ${variants} ${QEMU} ${compiler}")
endforeach()
