# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes a Windows build's zip with Info-ZIP's zip:
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir> -P zip.cmake
# <dir>/<zip_name> holds the files of `zip_contents` at its top, in that
# order: hello.exe first, then LICENSE, NEWS and README.md as they are (a
# line feed ends each line; every editor Windows ships reads that). The
# same commit gives the same bytes from any clone and any machine: each
# file's time is SOURCE_DATE_EPOCH, written in UTC (a zip's times are local
# times with no zone); its mode is 0755 for the program and 0644 for the
# rest, whatever the umask; and zip -X leaves out the extra fields that
# would carry the builder's user and group ids and the files' other times.
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/../staging.cmake)

if(NOT zip)
  message(FATAL_ERROR "zip is not installed: apt-get install zip")
endif()
set(staging "${OUT}/zip-staging")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")
set(names "")
foreach(file IN LISTS zip_contents)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "\\.exe$")
    set(mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  file(COPY "${file}" DESTINATION "${staging}" FILE_PERMISSIONS ${mode})
  list(APPEND names "${name}")
endforeach()
stamp("${staging}")
set(ENV{TZ} UTC0)
file(REMOVE "${OUT}/${zip_name}.new")
# -D: no directory entries; -q: quiet; -9: the most compression.
run_clean("zip" "${CMAKE_COMMAND}" -E chdir "${staging}"
  "${zip}" -X -D -q -9 "${OUT}/${zip_name}.new" ${names})
file(RENAME "${OUT}/${zip_name}.new" "${OUT}/${zip_name}")
file(REMOVE_RECURSE "${staging}")
message(STATUS "${OUT}/${zip_name}")
