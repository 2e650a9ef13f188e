# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# What a processor's runtime/arch/<processor>/arch.cmake says, read in a
# function's scope of its own, so that one architecture's settings never
# stay for the next, nor for the build that reads them:
#   hello_debian_architectures(<out> <source dir> <processor>)
#     its Debian architectures: those HELLO_DEB_ARCHITECTURES lists, or the
#     one HELLO_DEB_ARCH names;
#   hello_oci_platforms(<out> <source dir> <processor> <Debian architecture>)
#     the OCI platforms that one's executable serves, <architecture> or
#     <architecture>/<variant> for each variant it lists.
function(hello_debian_architectures out source processor)
  set(HELLO_DEB_ARCH "")
  set(HELLO_DEB_ARCHITECTURES "")
  include(${source}/runtime/arch/${processor}/arch.cmake)
  if(NOT HELLO_DEB_ARCHITECTURES)
    set(HELLO_DEB_ARCHITECTURES ${HELLO_DEB_ARCH})
  endif()
  set(${out} ${HELLO_DEB_ARCHITECTURES} PARENT_SCOPE)
endfunction()

function(hello_oci_platforms out source processor HELLO_DEB_ARCH)
  include(${source}/runtime/arch/${processor}/arch.cmake)
  set(platforms "")
  foreach(variant IN LISTS HELLO_OCI_VARIANT)
    list(APPEND platforms ${HELLO_OCI_ARCH}/${variant})
  endforeach()
  if(NOT platforms)
    set(platforms ${HELLO_OCI_ARCH})
  endif()
  set(${out} ${platforms} PARENT_SCOPE)
endfunction()
