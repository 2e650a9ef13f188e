# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the package scripts and the container image's. Every time
# stamp in what they make is SOURCE_DATE_EPOCH, so that two builds of the
# same commit give the same bytes: the caller's, or else, in an unpacked
# source tarball (which carries MANIFEST, its files all with that time), the
# time of MANIFEST, or else the last commit's date. Takes `source_dir`, and
# `git` where the caller found it; sets `epoch` and the environment's
# SOURCE_DATE_EPOCH, which dpkg-deb, rpmbuild and string(TIMESTAMP) read.
if(NOT git)
  set(git git)
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${source_dir}/MANIFEST")
  file(TIMESTAMP "${source_dir}/MANIFEST" epoch "%s" UTC)
else()
  execute_process(COMMAND "${git}" -C "${source_dir}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR epoch STREQUAL "")
    message(FATAL_ERROR "${source_dir} is neither a git checkout nor an unpacked source tarball "
      "(no MANIFEST), so the time stamp is unknown: set SOURCE_DATE_EPOCH")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: '${epoch}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
