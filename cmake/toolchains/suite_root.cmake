# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# A port whose row names a TOOLCHAIN suite (cmake/ports.cmake) is built by
# that Debian suite's cross compiler and run by its qemu-user, which do not
# install on this machine: they need the suite's own C library. So they run
# from a root of the suite, made once by make-root and kept, with every
# such port's compiler, qemu-user and lintian in it; in-root runs its
# programs with the root's /usr laid over the machine's, so that they see
# the source and build trees where they are, and what the root lacks as the
# machine has it: GoogleTest's sources in /usr/src, say, which a cross
# build compiles.
#
#   hello_suite_root(<out> <suite>)
#       the directory of the suite's root, made first if it is not there:
#       <out>/bin holds the cross tools, <out>/root the root itself (its
#       /usr/bin/qemu-* are static and run here as they are). Stops, with a
#       message naming what is missing, where it cannot be made or used.
#   hello_port_toolchain_missing(<out> <debian>)
#       what a build of the port lacks on this machine, as the package that
#       brings it: its cross compiler, or, for a port of a TOOLCHAIN suite
#       whose root is not made yet, mmdebstrap; empty where it lacks
#       nothing. For the builds that configure a port's own build later.
#
# As a script, it prints the directory of a suite's root, made first where
# it is not there, for a lane that runs the root's programs itself:
#   cmake -DSUITE=<suite> -P cmake/toolchains/suite_root.cmake
#
# The roots are kept in HELLO_TOOLCHAIN_ROOTS, from the environment, or
# else in $XDG_CACHE_HOME/hello or ~/.cache/hello; each is named for its
# suite and a hash of what it holds, so that a change makes a new one. One
# is some 1.1 GB, made in about a minute.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../ports.cmake)

function(hello_suite_root_packages out suite)
  hello_ports(ports)
  set(packages "")
  foreach(debian IN LISTS ports)
    hello_port_field(toolchain ${debian} TOOLCHAIN)
    if(toolchain STREQUAL suite)
      hello_port_field(triplet ${debian} TRIPLET)
      list(APPEND packages g++-${triplet})
    endif()
  endforeach()
  # and the suite's lintian, which knows its architectures (bookworm's
  # knows no loong64), to check their packages with.
  list(APPEND packages qemu-user lintian)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

function(hello_suite_root_directory out suite)
  if(DEFINED ENV{HELLO_TOOLCHAIN_ROOTS} AND NOT "$ENV{HELLO_TOOLCHAIN_ROOTS}" STREQUAL "")
    set(roots $ENV{HELLO_TOOLCHAIN_ROOTS})
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(roots $ENV{XDG_CACHE_HOME}/hello)
  else()
    set(roots $ENV{HOME}/.cache/hello)
  endif()
  hello_suite_root_packages(packages ${suite})
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make-root maker)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/in-root runner)
  string(SHA256 hash "${suite}\n${packages}\n${maker}\n${runner}")
  string(SUBSTRING ${hash} 0 12 hash)
  set(${out} ${roots}/${suite}-${hash} PARENT_SCOPE)
endfunction()

function(hello_port_toolchain_missing out debian)
  hello_port_field(triplet ${debian} TRIPLET)
  hello_port_field(suite ${debian} TOOLCHAIN)
  set(${out} "" PARENT_SCOPE)
  if(suite)
    hello_suite_root_directory(dir ${suite})
    find_program(mmdebstrap mmdebstrap NO_CACHE)
    if(NOT IS_DIRECTORY ${dir}/root/usr AND NOT mmdebstrap)
      set(${out} mmdebstrap PARENT_SCOPE)
    endif()
  else()
    find_program(cxx ${triplet}-g++ NO_CACHE)
    if(NOT cxx)
      hello_port_field(package ${debian} COMPILER_PACKAGE)
      set(${out} ${package} PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(hello_suite_root out suite)
  hello_suite_root_directory(dir ${suite})
  set(${out} ${dir} PARENT_SCOPE)
  set(for "hello's ports built with ${suite}'s cross compilers")
  if(dir MATCHES "[:,]")
    message(FATAL_ERROR "${for} need a directory to keep a root in whose path holds no ':' "
      "or ',', unlike ${dir}: set HELLO_TOOLCHAIN_ROOTS to another")
  endif()
  if(NOT IS_DIRECTORY ${dir}/root/usr)
    make_suite_root(${dir} ${suite})
  endif()
  execute_process(COMMAND ${dir}/in-root true RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${for} run them in a user namespace of their own, with the root's "
      "/usr laid over the machine's, which this machine refuses "
      "(`${dir}/in-root true` fails): that takes Linux 5.11 or later, and unprivileged user "
      "namespaces (sysctl kernel.unprivileged_userns_clone=1 where it exists, or "
      "kernel.apparmor_restrict_unprivileged_userns=0); or build as root")
  endif()
endfunction()

function(make_suite_root dir suite)
  set(for "hello's ports built with ${suite}'s cross compilers")

  # What mmdebstrap's unshare mode needs: the tool itself, and, for a user
  # other than root, newuidmap and a range of subordinate ids.
  set(missing "")
  find_program(mmdebstrap mmdebstrap NO_CACHE)
  if(NOT mmdebstrap)
    list(APPEND missing "mmdebstrap, which makes it: apt-get install mmdebstrap")
  endif()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    find_program(newuidmap newuidmap NO_CACHE)
    if(NOT newuidmap)
      list(APPEND missing "newuidmap, by which mmdebstrap maps the root's ids: apt-get install uidmap")
    endif()
    set(lacking "")
    foreach(file IN ITEMS /etc/subuid /etc/subgid)
      set(entries "")
      if(EXISTS ${file})
        file(STRINGS ${file} entries REGEX "^(${user}|${uid}):")
      endif()
      if(NOT entries)
        list(APPEND lacking ${file})
      endif()
    endforeach()
    if(lacking)
      list(JOIN lacking " and " lacking)
      string(CONCAT ids "a range of subordinate ids for ${user} in ${lacking}, for the root's "
        "own users: usermod --add-subuids 100000-165535 --add-subgids 100000-165535 ${user}")
      list(APPEND missing "${ids}")
    endif()
  endif()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "${for} take them from a root of ${suite} that this build makes once, "
      "in ${dir}; making it needs\n  ${missing}")
  endif()

  hello_suite_root_packages(packages ${suite})
  list(JOIN packages " " shown)
  message(STATUS "Making a root of Debian ${suite} with ${shown}, in ${dir}: "
    "once, for every build; some 1.1 GB, in a minute or so")
  get_filename_component(roots ${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${roots})
  execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make-root ${dir} ${suite} ${packages}
    RESULT_VARIABLE status OUTPUT_FILE ${dir}.log ERROR_FILE ${dir}.log)
  if(NOT status EQUAL 0 OR NOT IS_DIRECTORY ${dir}/root/usr)
    file(STRINGS ${dir}.log log)
    list(LENGTH log lines)
    if(lines GREATER 20)
      math(EXPR first "${lines} - 20")
      list(SUBLIST log ${first} 20 log)
    endif()
    list(JOIN log "\n  " log)
    message(FATAL_ERROR "${for} take them from a root of ${suite}, which could not be made "
      "in ${dir} (mmdebstrap reaches deb.debian.org; nothing half-made is kept, and the next "
      "configure tries again). The end of ${dir}.log:\n  ${log}")
  endif()
  message(STATUS "Made ${dir}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED SUITE)
  hello_suite_root(dir ${SUITE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${dir}")
endif()
