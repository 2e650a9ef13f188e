# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the package scripts (deb.cmake, rpm.cmake, tarball.cmake):
# the time stamp, the C locale, and how they run a tool, stage a component
# and stamp its files.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)

# The tools run in the C locale: none writes anything that depends on it,
# and Perl and bash warn of a locale that is not installed.
set(ENV{LC_ALL} C)
unset(ENV{LANGUAGE})

# Runs a command, and stops with its output if it fails or complains on
# standard error.
function(run_clean what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what}: ${status}\n${out}${err}")
  endif()
endfunction()

# The build's install of one component into a staging root, as it ships
# under /usr.
function(stage root component)
  set(ENV{DESTDIR} "${root}")
  run_clean("cmake --install --component ${component}" "${CMAKE_COMMAND}" --install "${build_dir}"
    --prefix /usr --component ${component})
  unset(ENV{DESTDIR})
endfunction()

# Every file and directory under root gets the time SOURCE_DATE_EPOCH.
# dpkg-deb and rpm only bring later times down to it, and an installed file
# keeps its source's time, which may be older.
function(stamp root)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  run_clean("touch in ${root}" touch --no-dereference --date=@${epoch} "${root}" ${entries})
endfunction()
