# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The version, kept here and nowhere else. Between releases it is the next
# release's with "~dev" after it, which Debian's and RPM's ordering both put
# before that release; the release commit takes the "~dev" off (and sets
# NEWS, both changelogs and the manual page's date with it), and the commit
# after it moves to the next release's "~dev".
set(hello_declared_version 1.6.0~dev)

# What the build calls itself, from that:
#   - a development version ("~" in it) is itself;
#   - a release version is itself only on the commit that set it. In a git
#     checkout whose HEAD is a later commit (the release's version not yet
#     moved on), it is <release>+git<YYYYMMDD>.<commit>, with the commit's
#     date and its first 12 hex digits: not the release, after it in both
#     orderings, and before the next. A clone too shallow to hold the commit
#     that set the version cannot tell, so it says +git too, and warns;
#   - an unpacked source tarball has no git: it is the version its tarball
#     was made as, which packaging/tarball.cmake writes into it, in
#     cmake/tarball-version.cmake.
# Sets hello_version, hello_version_number (project()'s, only numbers),
# hello_image_tag and hello_version_inputs (the files whose change means the
# version may have). Run as a script, prints hello_version, or with
# -DPRINT=tag hello_image_tag:
#   cmake [-DPRINT=tag] -P cmake/version.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(hello_version_source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT hello_declared_version MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)(~[a-z]+[0-9]*)?$")
  message(FATAL_ERROR "cmake/version.cmake: '${hello_declared_version}' is not N.N.N or N.N.N~dev")
endif()
set(hello_version_number "${CMAKE_MATCH_1}")
# In a function, so that nothing but what it sets leaks into the caller.
function(hello_version_from_source)
  set(hello_version "${hello_declared_version}")
  set(hello_version_inputs "")
  if(EXISTS "${hello_version_source}/MANIFEST")
    if(EXISTS "${hello_version_source}/cmake/tarball-version.cmake")
      include("${hello_version_source}/cmake/tarball-version.cmake")
    endif()
  elseif(NOT hello_version MATCHES "~")
    # Whether the source is the top of a git checkout, and its HEAD, as the
    # artefacts name their commit.
    find_program(hello_version_git git)
    set(source_dir "${hello_version_source}")
    set(git "${hello_version_git}")
    set(revision "")
    include("${hello_version_source}/cmake/revision.cmake")
    if(in_git)
      function(hello_version_git_out out)
        execute_process(COMMAND "${hello_version_git}" -C "${hello_version_source}" ${ARGN}
          OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_VARIABLE err)
        if(NOT status EQUAL 0)
          list(JOIN ARGN " " command)
          message(FATAL_ERROR "cmake/version.cmake: git ${command}: ${status}\n${err}")
        endif()
        set(${out} "${text}" PARENT_SCOPE)
      endfunction()
      set(head "${revision}")
      # The commit whose change to this file added the version line as it is.
      hello_version_git_out(setter log -1 --format=%H "-G^set.hello_declared_version "
        HEAD -- cmake/version.cmake)
      hello_version_git_out(shallow rev-parse --is-shallow-repository)
      set(cut FALSE)
      if(shallow STREQUAL "true")
        hello_version_git_out(shallow_file rev-parse --path-format=absolute --git-path shallow)
        file(STRINGS "${shallow_file}" boundary)
        if(setter IN_LIST boundary)
          set(cut TRUE)
        endif()
      endif()
      if(cut)
        message(WARNING "cmake/version.cmake: the clone is too shallow to show which commit set "
          "${hello_declared_version} (git fetch --unshallow), so this build is not named as that release")
      endif()
      if(cut OR NOT setter STREQUAL head)
        set(ENV{TZ} UTC0)
        hello_version_git_out(day show -s --format=%cd --date=format-local:%Y%m%d HEAD)
        string(SUBSTRING "${head}" 0 12 short)
        string(APPEND hello_version "+git${day}.${short}")
      endif()
      # A commit, a checkout or a fetch that moves HEAD writes its reflog.
      hello_version_git_out(git_dir rev-parse --absolute-git-dir)
      foreach(file HEAD logs/HEAD)
        if(EXISTS "${git_dir}/${file}")
          list(APPEND hello_version_inputs "${git_dir}/${file}")
        endif()
      endforeach()
    endif()
  endif()

  set(hello_version "${hello_version}" PARENT_SCOPE)
  set(hello_version_inputs "${hello_version_inputs}" PARENT_SCOPE)
endfunction()
hello_version_from_source()

# The same for an image tag, which may hold neither "~" nor "+": "-" for the
# "~" of a version before its release, as semantic versioning orders it, and
# "_" for the "+" of a later commit's.
string(REPLACE "~" "-" hello_image_tag "${hello_version}")
string(REPLACE "+" "_" hello_image_tag "${hello_image_tag}")

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(PRINT STREQUAL "tag")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${hello_image_tag}")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${hello_version}")
  endif()
endif()
