# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# What cmake/version.cmake makes of a history, in a scratch repository
# holding it and the tarball's scripts, one commit at a time: a development
# version, its release commit, a later commit that edits the version's file
# but not the version, and the next development version. Each must be named
# as it is, the later commit not as the release; a clone too shallow to show
# the release commit is not named as the release either; dpkg and rpm must
# order the four as they were made; each image tag must be one a registry
# takes; and the later commit's source tarball, unpacked where there is no
# git, must be its version, name that commit, and pack itself again byte for
# byte.
#   cmake -DSOURCE=<source dir> -DSCRATCH=<scratch dir> -P check_version_source.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
find_program(GIT git)
find_program(DPKG dpkg)
find_program(RPM rpm)
if(NOT GIT OR NOT DPKG OR NOT RPM)
  message("skipped: git, dpkg or rpm is not installed: apt-get install git dpkg rpm")
  return()
endif()
file(REMOVE_RECURSE "${SCRATCH}")
set(repo "${SCRATCH}/repo")
file(MAKE_DIRECTORY "${repo}")
foreach(file cmake/version.cmake cmake/revision.cmake packaging/tarball.cmake packaging/staging.cmake
    packaging/source_date_epoch.cmake)
  get_filename_component(dir "${repo}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE}/${file}" "${repo}/${file}")
endforeach()
file(READ "${SOURCE}/cmake/version.cmake" version_file)

set(ENV{GIT_CONFIG_NOSYSTEM} 1)
set(ENV{GIT_CONFIG_GLOBAL} /dev/null)
set(ENV{GIT_AUTHOR_NAME} "A Maker")
set(ENV{GIT_AUTHOR_EMAIL} maker@example.org)
set(ENV{GIT_COMMITTER_NAME} "A Maker")
set(ENV{GIT_COMMITTER_EMAIL} maker@example.org)
function(git)
  run_within(${tool_limit} git COMMAND "${GIT}" ${ARGN} WORKING_DIRECTORY "${repo}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${status}\n${out}${err}")
  endif()
  set(git_out "${out}" PARENT_SCOPE)
endfunction()
# Writes version.cmake with the version line given, or, with none, one more
# comment line; commits it on the day given, at 09:00 UTC.
function(commit day line)
  if(line STREQUAL "")
    string(APPEND version_file "# A comment edited after the release.\n")
  else()
    string(REGEX REPLACE "\nset\\(hello_declared_version [^)]*\\)" "\n${line}" version_file "${version_file}")
  endif()
  set(version_file "${version_file}" PARENT_SCOPE)
  file(WRITE "${repo}/cmake/version.cmake" "${version_file}")
  set(ENV{GIT_AUTHOR_DATE} "2025-12-${day}T09:00:00Z")
  set(ENV{GIT_COMMITTER_DATE} "2025-12-${day}T09:00:00Z")
  git(add -A)
  git(commit -q -m "on the ${day}th")
  git(rev-parse HEAD)
  set(head "${git_out}" PARENT_SCOPE)
endfunction()
function(version_of dir out)
  run_within(${tool_limit} cmake COMMAND "${CMAKE_COMMAND}" ${ARGN} -P "${dir}/cmake/version.cmake"
    RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake/version.cmake in ${dir}: ${status}\n${err}")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
  set(${out}_warning "${err}" PARENT_SCOPE)
endfunction()

set(failures "")
git(init -q -b main)
set(made "")
# name | day | version line | what it is named
foreach(step
    "development|20|set(hello_declared_version 1.2.0~dev)|1.2.0~dev"
    "release|21|set(hello_declared_version 1.2.0)|1.2.0"
    "later commit|22||1.2.0+git20251222.@HEAD12@"
    "next development|23|set(hello_declared_version 1.2.1~dev)|1.2.1~dev")
  string(REPLACE "|" ";" step "${step}")
  list(GET step 0 name)
  list(GET step 1 day)
  list(GET step 2 line)
  list(GET step 3 expected)
  commit(${day} "${line}")
  string(SUBSTRING "${head}" 0 12 head12)
  string(REPLACE "@HEAD12@" "${head12}" expected "${expected}")
  version_of("${repo}" version)
  if(NOT version STREQUAL expected)
    string(APPEND failures "  ${name}: named '${version}', not '${expected}'\n")
  endif()
  version_of("${repo}" tag -DPRINT=tag)
  string(LENGTH "${tag}" length)
  if(NOT tag MATCHES "^[a-zA-Z0-9_][a-zA-Z0-9._-]*$" OR length GREATER 128)
    string(APPEND failures "  ${name}: the image tag '${tag}' is not one a registry takes\n")
  endif()
  list(APPEND made "${version}")

  if(name STREQUAL "release")
    # One commit deep, the release commit looks like the one that set its
    # version whatever it is; so it is not taken for the release.
    run_within(${tool_limit} git COMMAND "${GIT}" clone -q --depth 1 "file://${repo}" "${SCRATCH}/shallow"
      RESULT_VARIABLE status)
    version_of("${SCRATCH}/shallow" shallow)
    if(NOT shallow STREQUAL "1.2.0+git20251221.${head12}" OR NOT shallow_warning MATCHES "too shallow")
      string(APPEND failures "  a one-commit clone of the release: named '${shallow}', "
        "not 1.2.0+git20251221.${head12} with a warning\n${shallow_warning}")
    endif()
  elseif(name STREQUAL "later commit")
    # The later commit's tarball, unpacked, knows its version with no git.
    file(WRITE "${SCRATCH}/settings.cmake" "set(package_name hello)
set(version \"${version}\")
set(source_dir \"${repo}\")
set(git \"${GIT}\")
")
    set(tarball "hello-${version}.tar.gz")
    foreach(dir packed repacked)
      file(MAKE_DIRECTORY "${SCRATCH}/${dir}")
      run_within(${tool_limit} tarball.cmake COMMAND "${CMAKE_COMMAND}" -DFACTS=${SCRATCH}/settings.cmake
        -DOUT=${SCRATCH}/${dir} -P "${repo}/packaging/tarball.cmake"
        RESULT_VARIABLE status ERROR_VARIABLE err)
      if(NOT status EQUAL 0 OR NOT EXISTS "${SCRATCH}/${dir}/${tarball}")
        message(FATAL_ERROR "packaging/tarball.cmake in ${dir}: ${status}, no ${tarball}\n${err}")
      endif()
      if(dir STREQUAL "packed")
        file(MAKE_DIRECTORY "${SCRATCH}/unpacked")
        run_within(${tool_limit} tar COMMAND tar --extract --file "${SCRATCH}/packed/${tarball}"
          --directory "${SCRATCH}/unpacked" RESULT_VARIABLE status)
        file(WRITE "${SCRATCH}/settings.cmake" "set(package_name hello)
set(version \"${version}\")
set(source_dir \"${SCRATCH}/unpacked/hello-${version}\")
set(git \"${GIT}\")
")
        version_of("${SCRATCH}/unpacked/hello-${version}" unpacked)
        if(NOT unpacked STREQUAL version)
          string(APPEND failures "  the later commit's tarball, unpacked: named '${unpacked}', not '${version}'\n")
        endif()
        # and the commit it was made from, which git named as it was made.
        file(WRITE "${SCRATCH}/print-revision.cmake" "set(source_dir \"${SCRATCH}/unpacked/hello-${version}\")
include(\"${SCRATCH}/unpacked/hello-${version}/cmake/revision.cmake\")
message(\"\${revision}\")
")
        run_within(${tool_limit} cmake COMMAND "${CMAKE_COMMAND}" -P "${SCRATCH}/print-revision.cmake"
          RESULT_VARIABLE status ERROR_VARIABLE unpacked_revision ERROR_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0 OR NOT unpacked_revision STREQUAL head)
          string(APPEND failures "  the later commit's tarball, unpacked: made from '${unpacked_revision}', "
            "not ${head}\n")
        endif()
      endif()
    endforeach()
    file(SHA256 "${SCRATCH}/packed/${tarball}" packed)
    file(SHA256 "${SCRATCH}/repacked/${tarball}" repacked)
    if(NOT packed STREQUAL repacked)
      string(APPEND failures "  the later commit's tarball, unpacked and packed again, is not the same bytes\n")
    endif()
  endif()
endforeach()

# Each version after the one before it, and all after 1.1.0, in dpkg's
# ordering and rpm's.
set(before 1.1.0)
foreach(after IN LISTS made)
  run_within(${tool_limit} dpkg COMMAND "${DPKG}" --compare-versions "${before}" lt "${after}"
    RESULT_VARIABLE dpkg_status)
  run_within(${tool_limit} rpm COMMAND "${RPM}" --eval "%{lua:print(rpm.vercmp('${before}', '${after}'))}"
    OUTPUT_VARIABLE rpm_order OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT dpkg_status EQUAL 0)
    string(APPEND failures "  dpkg does not put ${before} before ${after}\n")
  endif()
  if(NOT rpm_order STREQUAL "-1")
    string(APPEND failures "  rpm does not put ${before} before ${after}: vercmp says '${rpm_order}'\n")
  endif()
  set(before "${after}")
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  message(FATAL_ERROR "cmake/version.cmake:\n${failures}")
endif()
