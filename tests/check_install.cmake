# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, plainly and stripped, and checks
# what lands there. cmake --install rewrites the build's install_manifest.txt,
# which is the user's, so it is put back as it was, pass or fail.
#   cmake -DBUILD=<build dir> -DSCRATCH=<scratch dir> -DPAGE=<built hello.1> -DGZIP=<gzip>
#         -P check_install.cmake
set(manifest "${BUILD}/install_manifest.txt")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
if(EXISTS "${manifest}")
  file(COPY_FILE "${manifest}" "${SCRATCH}/install_manifest.txt")
endif()

# Sets `failure` in the caller to what went wrong, if anything did.
function(check_install prefix)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    set(failure "cmake --install ${ARGN} failed: ${status}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${EMULATOR} "${prefix}/bin/hello" RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
    set(failure "installed bin/hello (${ARGN}): status ${status}, output '${out}'" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${GZIP}" -dc "${prefix}/share/man/man1/hello.1.gz"
    OUTPUT_FILE "${prefix}/hello.1" RESULT_VARIABLE status)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PAGE}" "${prefix}/hello.1"
    RESULT_VARIABLE compared)
  if(NOT status EQUAL 0 OR NOT compared EQUAL 0)
    set(failure "share/man/man1/hello.1.gz is missing or differs from ${PAGE}" PARENT_SCOPE)
    return()
  endif()
  foreach(document copyright changelog.gz)
    if(NOT EXISTS "${prefix}/share/doc/hello/${document}")
      set(failure "share/doc/hello/${document} is missing" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
set(failure "")
check_install("${SCRATCH}/plain")
if(failure STREQUAL "")
  check_install("${SCRATCH}/stripped" --strip)
endif()

if(EXISTS "${SCRATCH}/install_manifest.txt")
  file(COPY_FILE "${SCRATCH}/install_manifest.txt" "${manifest}")
else()
  file(REMOVE "${manifest}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT failure STREQUAL "")
  message(FATAL_ERROR "${failure}")
endif()
