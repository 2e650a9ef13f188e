# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Prints, one line for each architecture in runtime/arch, what building,
# packaging and running it takes: Debian's and the RPM's names for it, the
# OCI platform, the qemu-user program, and the cross compiler its toolchain
# file names (- where there is none), as
#   <processor> <deb> <rpm> <architecture> <variant or -> <qemu> <g++ or ->
# so that the .ci scripts read them from the one place they are kept.
#   cmake -DSOURCE=<source dir> -P platforms.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB processors RELATIVE ${SOURCE}/runtime/arch ${SOURCE}/runtime/arch/*/arch.cmake)
list(TRANSFORM processors REPLACE "/arch.cmake$" "")
list(SORT processors)

# One architecture's line, read in a scope of its own: what one arch.cmake or
# toolchain file sets is never left over for the next.
function(print_platform processor)
  include(${SOURCE}/runtime/arch/${processor}/arch.cmake)
  set(variant "${HELLO_OCI_VARIANT}")
  if(variant STREQUAL "")
    set(variant -)
  endif()
  set(compiler -)
  set(toolchain ${SOURCE}/cmake/toolchains/${HELLO_DEB_ARCH}.cmake)
  if(EXISTS ${toolchain})
    include(${toolchain})
    set(compiler ${CMAKE_CXX_COMPILER})
  endif()
  # A field left empty would shift every field after it.
  foreach(field processor HELLO_DEB_ARCH HELLO_RPM_ARCH HELLO_OCI_ARCH HELLO_QEMU compiler)
    if("${${field}}" STREQUAL "" OR "${${field}}" MATCHES "[ \t;]")
      message(FATAL_ERROR "${processor}: ${field} is '${${field}}', not one word")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "${processor} ${HELLO_DEB_ARCH} ${HELLO_RPM_ARCH} ${HELLO_OCI_ARCH} ${variant} ${HELLO_QEMU} ${compiler}")
endfunction()

foreach(processor IN LISTS processors)
  print_platform(${processor})
endforeach()
