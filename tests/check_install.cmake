# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Installs the build into a scratch prefix, plainly and stripped, and checks
# that exactly what an upstream install ships lands there: the program, its
# manual page, and LICENSE, NEWS and README.md under share/doc/hello; nothing
# that only a package ships (Debian's copyright and changelog, the lintian
# override, share/licenses). cmake --install rewrites the build's
# install_manifest.txt, which is the user's, so it is put back as it was,
# pass or fail.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
set(manifest "${build_dir}/install_manifest.txt")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
if(EXISTS "${manifest}")
  file(COPY_FILE "${manifest}" "${SCRATCH}/install_manifest.txt")
endif()

set(expected bin/hello share/doc/hello/LICENSE share/doc/hello/NEWS share/doc/hello/README.md
  share/man/man1/hello.1.gz)

# Puts the build's install_manifest.txt back as it was before the test.
function(restore_manifest)
  if(EXISTS "${SCRATCH}/install_manifest.txt")
    file(COPY_FILE "${SCRATCH}/install_manifest.txt" "${manifest}")
  else()
    file(REMOVE "${manifest}")
  endif()
endfunction()

# Sets `failure` in the caller to what went wrong, if anything did. The
# manifest goes back at once, so that it is back even where a program
# run later hangs and stops the test.
function(check_install prefix)
  run_within(${tool_limit} "cmake --install" COMMAND "${CMAKE_COMMAND}" --install "${build_dir}"
    --prefix "${prefix}" ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET)
  restore_manifest()
  if(NOT status EQUAL 0)
    set(failure "cmake --install ${ARGN} failed: ${status}" PARENT_SCOPE)
    return()
  endif()
  file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " wanted "${expected}")
    set(failure "cmake --install ${ARGN} installed\n  ${installed}\nnot\n  ${wanted}" PARENT_SCOPE)
    return()
  endif()
  run_within(${hello_limit} "the installed hello" COMMAND ${emulator} "${prefix}/bin/hello"
    RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
    set(failure "installed bin/hello (${ARGN}): status ${status}, output '${out}'" PARENT_SCOPE)
    return()
  endif()
  run_within(${tool_limit} gzip COMMAND "${gzip}" -dc "${prefix}/share/man/man1/hello.1.gz"
    OUTPUT_FILE "${SCRATCH}/hello.1" RESULT_VARIABLE status)
  run_within(${tool_limit} "cmake -E compare_files" COMMAND "${CMAKE_COMMAND}" -E compare_files
    "${man_page}" "${SCRATCH}/hello.1" RESULT_VARIABLE compared)
  if(NOT status EQUAL 0 OR NOT compared EQUAL 0)
    set(failure "share/man/man1/hello.1.gz differs from ${man_page}" PARENT_SCOPE)
    return()
  endif()
  foreach(document LICENSE NEWS README.md)
    run_within(${tool_limit} "cmake -E compare_files" COMMAND "${CMAKE_COMMAND}" -E compare_files
      "${source_dir}/${document}" "${prefix}/share/doc/hello/${document}" RESULT_VARIABLE compared)
    if(NOT compared EQUAL 0)
      set(failure "share/doc/hello/${document} differs from ${source_dir}/${document}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
set(failure "")
check_install("${SCRATCH}/plain")
if(failure STREQUAL "")
  check_install("${SCRATCH}/stripped" --strip)
endif()

file(REMOVE_RECURSE "${SCRATCH}")
if(NOT failure STREQUAL "")
  message(FATAL_ERROR "${failure}")
endif()
