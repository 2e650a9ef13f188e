# SPDX-License-Identifier: MIT
# Prints, one line for each architecture in runtime/arch, what building and
# running its image takes: the OCI platform, the qemu-user program, the ELF
# machine, whether it is big-endian, and the cross compiler its toolchain
# file names (- where there is none), as
#   <processor> <architecture> <variant or -> <qemu> <machine> <ON|OFF> <g++ or ->
# so that .ci/image reads them from the one place they are kept.
#   cmake -DSOURCE=<source dir> -P platforms.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB processors RELATIVE ${SOURCE}/runtime/arch ${SOURCE}/runtime/arch/*/arch.cmake)
list(TRANSFORM processors REPLACE "/arch.cmake$" "")
list(SORT processors)
foreach(processor IN LISTS processors)
  set(HELLO_OCI_VARIANT "")
  include(${SOURCE}/runtime/arch/${processor}/arch.cmake)
  if(HELLO_OCI_VARIANT STREQUAL "")
    set(HELLO_OCI_VARIANT -)
  endif()
  if(HELLO_BIG_ENDIAN)
    set(HELLO_BIG_ENDIAN ON)
  else()
    set(HELLO_BIG_ENDIAN OFF)
  endif()
  set(compiler -)
  set(toolchain ${SOURCE}/cmake/toolchains/${HELLO_DEB_ARCH}.cmake)
  if(EXISTS ${toolchain})
    include(${toolchain})
    set(compiler ${CMAKE_CXX_COMPILER})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "${processor} ${HELLO_OCI_ARCH} ${HELLO_OCI_VARIANT} ${HELLO_QEMU} ${HELLO_ELF_MACHINE} ${HELLO_BIG_ENDIAN} ${compiler}")
endforeach()
