# SPDX-License-Identifier: MIT
# Included by the package scripts. Every time stamp in the packages and the
# tarball is SOURCE_DATE_EPOCH, so that two builds of the same commit give the
# same bytes: the caller's, or else, in an unpacked source tarball (which
# carries MANIFEST, its files all with that time), the time of MANIFEST, or
# else the last commit's date. Sets `epoch` and the environment's
# SOURCE_DATE_EPOCH, which dpkg-deb and rpmbuild read.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${source_dir}/MANIFEST")
  file(TIMESTAMP "${source_dir}/MANIFEST" epoch "%s" UTC)
else()
  execute_process(COMMAND "${git}" -C "${source_dir}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR epoch STREQUAL "")
    message(FATAL_ERROR "${source_dir} is neither a git checkout nor an unpacked source tarball "
      "(no MANIFEST), so the packages' time stamp is unknown: set SOURCE_DATE_EPOCH")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: '${epoch}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

# The tools run in the C locale: none writes anything that depends on it,
# and Perl and bash warn of a locale that is not installed.
set(ENV{LC_ALL} C)
unset(ENV{LANGUAGE})

# Runs a command, and stops with its output if it fails or complains.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what}: ${status}\n${out}${err}")
  endif()
endfunction()

# The build's install of one component into a staging root, as it ships
# under /usr.
function(stage root component)
  set(ENV{DESTDIR} "${root}")
  run("cmake --install --component ${component}" "${CMAKE_COMMAND}" --install "${build_dir}"
    --prefix /usr --component ${component})
  unset(ENV{DESTDIR})
endfunction()

# Every file and directory under root gets the time SOURCE_DATE_EPOCH.
# dpkg-deb and rpm only bring later times down to it, and an installed file
# keeps its source's time, which may be older.
function(stamp root)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  run("touch in ${root}" touch --no-dereference --date=@${epoch} "${root}" ${entries})
endfunction()
