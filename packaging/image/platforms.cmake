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
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/architectures.cmake)
file(GLOB processors RELATIVE ${SOURCE}/runtime/arch ${SOURCE}/runtime/arch/*/arch.cmake)
list(TRANSFORM processors REPLACE "/arch.cmake$" "")
list(SORT processors)

# One architecture's line, read in a scope of its own: what one arch.cmake or
# toolchain file sets is never left over for the next. A processor with
# more than one Debian architecture (HELLO_DEB_ARCHITECTURES) has a line for
# each, read with HELLO_DEB_ARCH naming it; an executable that serves more
# than one OCI variant lists them with commas.
function(print_platform processor)
  include(${SOURCE}/runtime/arch/${processor}/arch.cmake)
  list(JOIN HELLO_OCI_VARIANT "," variant)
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
  foreach(field processor HELLO_DEB_ARCH HELLO_RPM_ARCH HELLO_OCI_ARCH variant HELLO_QEMU compiler)
    if("${${field}}" STREQUAL "" OR "${${field}}" MATCHES "[ \t;]")
      message(FATAL_ERROR "${processor}: ${field} is '${${field}}', not one word")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "${processor} ${HELLO_DEB_ARCH} ${HELLO_RPM_ARCH} ${HELLO_OCI_ARCH} ${variant} ${HELLO_QEMU} ${compiler}")
endfunction()

foreach(processor IN LISTS processors)
  hello_debian_architectures(debian ${SOURCE} ${processor})
  foreach(HELLO_DEB_ARCH IN LISTS debian)
    print_platform(${processor})
  endforeach()
endforeach()
