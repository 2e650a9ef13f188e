# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the scripts that name the commit an artefact was made from,
# and by version.cmake, which names a build after it:
# the one the build was told (`revision`, from HELLO_REVISION), or else
# git's HEAD where source_dir is itself the top of a git checkout, and not an
# unpacked source tarball that happens to lie inside some other one, or else,
# in an unpacked tarball, the commit its cmake/tarball-version.cmake says it
# was made from, or else none: no commit is guessed. Takes `source_dir`,
# `revision` and `git` where the caller has them; sets `revision` and
# `in_git`.
if(NOT git)
  set(git git)
endif()
execute_process(COMMAND "${git}" -C "${source_dir}" rev-parse --show-toplevel
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
set(in_git FALSE)
if(status EQUAL 0)
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${source_dir}" source_real)
  if(top STREQUAL source_real)
    set(in_git TRUE)
  endif()
endif()
if("${revision}" STREQUAL "" AND in_git)
  execute_process(COMMAND "${git}" -C "${source_dir}" rev-parse HEAD
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if("${revision}" STREQUAL "" AND NOT in_git AND EXISTS "${source_dir}/MANIFEST"
   AND EXISTS "${source_dir}/cmake/tarball-version.cmake")
  # Read, not included: the file sets the version too, which is not ours to set.
  file(STRINGS "${source_dir}/cmake/tarball-version.cmake" revision_line
    REGEX "^set\\(hello_revision \"[0-9a-f]*\"\\)$" LIMIT_COUNT 1)
  if(revision_line MATCHES "\"([0-9a-f]*)\"")
    set(revision "${CMAKE_MATCH_1}")
  endif()
endif()
