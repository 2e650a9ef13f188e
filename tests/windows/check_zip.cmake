# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The zip a Windows build's package target makes, and its bill of
# materials: both are made as that target makes them, under umask 002 and
# another time zone, into a scratch directory, and read with Info-ZIP's
# unzip and zipinfo:
#   - it holds hello.exe, LICENSE, NEWS and README.md, in that order, at its
#     top, and nothing else; each is the build's or the source's file, byte
#     for byte, and its checksum is right (unzip -t);
#   - every entry has the time SOURCE_DATE_EPOCH (a zip keeps even seconds)
#     as UTC, mode 0755 for hello.exe and 0644 for the rest, and no extra
#     field (none to carry a user or group id, or another time);
#   - made again elsewhere, it is the same bytes;
#   - its CycloneDX document describes it (tests/lib/cyclonedx.cmake) and,
#     where the validator can be installed, passes CycloneDX's schema.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir>
#         -DVALIDATOR=<dir to install the validator in> -P check_zip.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/run_within.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/cyclonedx.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/failures.cmake)
include(${FACTS})
find_program(UNZIP unzip NO_CACHE)
find_program(ZIPINFO zipinfo NO_CACHE)
if(NOT zip OR NOT UNZIP OR NOT ZIPINFO)
  message("skipped: zip, unzip or zipinfo is not installed: apt-get install zip unzip")
  return()
endif()
include(${source_dir}/packaging/source_date_epoch.cmake)

# Made twice, in two places, the second under another umask.
file(REMOVE_RECURSE "${SCRATCH}")
foreach(place IN ITEMS first "second/at/a/longer/path")
  set(out "${SCRATCH}/${place}")
  file(MAKE_DIRECTORY "${out}")
  foreach(script IN ITEMS windows/zip.cmake sbom.cmake)
    set(umask 002)
    if(place MATCHES "second")
      set(umask 077)
    endif()
    run_within(${tool_limit} "${script}" COMMAND env TZ=Pacific/Auckland
        sh -c "umask ${umask} && exec \"$0\" \"$@\"" "${CMAKE_COMMAND}" -DFACTS=${FACTS} -DOUT=${out}
        -DARTEFACTS=${zip_name} -P ${source_dir}/packaging/${script}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "packaging/${script}: status ${status}\n${output}${errors}")
    endif()
  endforeach()
endforeach()
set(archive "${SCRATCH}/first/${zip_name}")
file(SHA256 "${archive}" first)
file(SHA256 "${SCRATCH}/second/at/a/longer/path/${zip_name}" second)
if(NOT first STREQUAL second)
  fail("${zip_name} is not the same bytes when made again under umask 077 elsewhere")
endif()

run_within(${tool_limit} "unzip -t" COMMAND "${UNZIP}" -t "${archive}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("unzip -t finds ${zip_name} damaged: ${output}${errors}")
endif()
run_within(${tool_limit} "zipinfo -1" COMMAND "${ZIPINFO}" -1 "${archive}"
  RESULT_VARIABLE status OUTPUT_VARIABLE names ERROR_VARIABLE errors)
string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
if(NOT names STREQUAL "hello.exe;LICENSE;NEWS;README.md")
  fail("${zip_name} holds '${names}', not hello.exe, LICENSE, NEWS and README.md in that order")
endif()

# Each entry's content, against the file it was made from.
set(origin_hello.exe "${executable}")
foreach(name IN ITEMS LICENSE NEWS README.md)
  set(origin_${name} "${source_dir}/${name}")
endforeach()
foreach(name IN LISTS names)
  if(NOT DEFINED origin_${name})
    continue()
  endif()
  run_within(${tool_limit} "unzip -p" COMMAND "${UNZIP}" -p "${archive}" "${name}"
    OUTPUT_FILE "${SCRATCH}/entry" RESULT_VARIABLE status)
  file(SHA256 "${SCRATCH}/entry" unpacked)
  file(SHA256 "${origin_${name}}" expected)
  if(NOT status EQUAL 0 OR NOT unpacked STREQUAL expected)
    fail("${name} in ${zip_name} is not ${origin_${name}}")
  endif()
endforeach()

# zipinfo -T -l: mode, version, system, size, type, compressed size, method,
# yyyymmdd.hhmmss in the time zone it runs in, name; -v: the extra fields.
math(EXPR even "${epoch} - ${epoch} % 2")
math(EXPR odd_up "${even} + 2")
set(times "")
foreach(time IN ITEMS ${even} ${odd_up})
  set(ENV{SOURCE_DATE_EPOCH} ${time})
  string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
  list(APPEND times ${stamp})
endforeach()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
list(JOIN times " or " said_times)
run_within(${tool_limit} "zipinfo -l" COMMAND env TZ=UTC0 "${ZIPINFO}" -T -l "${archive}"
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing INCLUDE REGEX "^[-d]r")
foreach(line IN LISTS listing)
  string(REGEX REPLACE " +" ";" fields "${line}")
  list(GET fields 0 mode)
  list(GET fields 7 stamp)
  list(GET fields 8 name)
  set(expected_mode -rw-r--r--)
  if(name STREQUAL "hello.exe")
    set(expected_mode -rwxr-xr-x)
  endif()
  if(NOT mode STREQUAL expected_mode)
    fail("${name} in ${zip_name} has mode ${mode}, not ${expected_mode}")
  endif()
  if(NOT stamp IN_LIST times)
    fail("${name} in ${zip_name} has the time ${stamp} UTC, not SOURCE_DATE_EPOCH's, ${said_times}")
  endif()
endforeach()
run_within(${tool_limit} "zipinfo -v" COMMAND "${ZIPINFO}" -v "${archive}"
  RESULT_VARIABLE status OUTPUT_VARIABLE verbose ERROR_VARIABLE errors)
string(REGEX MATCHALL "length of extra field: +[0-9]+ bytes" extra "${verbose}")
list(REMOVE_DUPLICATES extra)
if(NOT extra MATCHES "^length of extra field: +0 bytes$")
  fail("${zip_name}'s entries have extra fields: ${extra}")
endif()

# Its bill of materials.
expected_revision(expected_commit "${source_dir}" "${revision}")
coreutils_sum(sha256 sha256sum "${archive}")
coreutils_sum(sha512 sha512sum "${archive}")
file(READ "${archive}.cdx.json" document)
check_cyclonedx("${zip_name}.cdx.json" "${document}" "${version}" "${upstream}" "${homepage}"
  "${expected_commit}" "" "SHA-256=${sha256};SHA-512=${sha512}")
cyclonedx_validator(validator reason "${source_dir}" "${VALIDATOR}")
if(validator)
  validate_cyclonedx("${validator}" "${archive}.cdx.json")
endif()

stop_on_failures("${zip_name} is not as it should be")
if(NOT validator)
  message("skipped: ${reason}; the rest passed")
endif()
