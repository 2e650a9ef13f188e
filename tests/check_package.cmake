# SPDX-License-Identifier: MIT
# Makes the Debian package with cpack, under umask 002, and with it the
# source tarball, into a scratch directory, and checks them:
#   - the .deb's control fields; its ar members' mode 0644 whatever the
#     umask; Installed-Size counted from the files, not from the size the
#     file system gives a directory; exactly the files it ships; the hello
#     inside is the build's, byte for byte, and runs; man -l reads its page;
#     its copyright names upstream's contact and its changelog is the
#     source's, each entry signed by its release's maker, whoever the
#     package's maintainer is;
#   - the tarball: one top directory whose entry comes first, members
#     sorted, owner root, one time for all, gzip without name or time, and a
#     MANIFEST naming exactly its files, which in a git checkout are the
#     files git tracks, the tarball marked -dirty if they differ from the
#     last commit.
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DSCRATCH=<scratch dir> -DCPACK=<cpack>
#         -DDEB=<package file> -DHELLO=<built hello> -DARCH=<Debian architecture>
#         -DVERSION=<version> -DUPSTREAM=<upstream contact> -DDPKG_DEB=<dpkg-deb or empty>
#         -DMAN=<man or empty> [-DEMULATOR=<emulator>] -P check_package.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run_within.cmake)
if(NOT DPKG_DEB)
  message("skipped: dpkg-deb is not installed: apt-get install dpkg")
  return()
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
# The package goes to the scratch directory, so the build's own is left alone.
run_within(${tool_limit} "cpack -G DEB"
  COMMAND sh -c "umask 002 && exec \"$0\" \"$@\"" "${CPACK}" -G DEB -B "${SCRATCH}"
  WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
get_filename_component(name "${DEB}" NAME)
set(deb "${SCRATCH}/${name}")
if(NOT status EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack -G DEB: status ${status}, no ${name}\n${out}${err}")
endif()

# The ar archive: "!<arch>\n", then each member's 60-byte header, whose
# mode field is at 40, 8 bytes, and size at 48, 10 bytes.
file(SIZE "${deb}" size)
set(offset 8)
while(offset LESS size)
  file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
  string(SUBSTRING "${header}" 0 16 member)
  string(SUBSTRING "${header}" 40 8 mode)
  string(SUBSTRING "${header}" 48 10 length)
  string(STRIP "${member}" member)
  string(STRIP "${mode}" mode)
  string(STRIP "${length}" length)
  if(NOT mode STREQUAL "100644")
    message(FATAL_ERROR "${name}: ar member ${member} has mode ${mode}, not 100644 (made under umask 002)")
  endif()
  math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
endwhile()

run_within(${tool_limit} dpkg-deb COMMAND "${DPKG_DEB}" --field "${deb}"
    Package Version Architecture Section Priority Depends Installed-Size Maintainer Homepage
  OUTPUT_VARIABLE fields RESULT_VARIABLE status)
string(REPLACE "." "\\." version "${VERSION}")
if(NOT status EQUAL 0 OR NOT fields MATCHES
   "^Package: hello\nVersion: ${version}\nArchitecture: ${ARCH}\nSection: utils\nPriority: optional\nInstalled-Size: ([0-9]+)\nMaintainer: ([^\n]+)\nHomepage: https://[^\n]+\n$")
  message(FATAL_ERROR "the package's control fields are not as they should be:\n${fields}")
endif()
set(installed_size "${CMAKE_MATCH_1}")
set(maintainer "${CMAKE_MATCH_2}")

set(root "${SCRATCH}/root")
run_within(${tool_limit} dpkg-deb COMMAND "${DPKG_DEB}" --extract "${deb}" "${root}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --extract failed: ${status}")
endif()
file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
set(files "")
set(kib 0)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${root}/${entry}")
    math(EXPR kib "${kib} + 1")
  else()
    list(APPEND files "${entry}")
    file(SIZE "${root}/${entry}" bytes)
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endif()
endforeach()
list(SORT files)
set(expected usr/bin/hello usr/share/doc/hello/changelog.gz usr/share/doc/hello/copyright
  usr/share/lintian/overrides/hello usr/share/man/man1/hello.1.gz)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package ships\n  ${files}\nnot\n  ${expected}")
endif()
if(NOT installed_size EQUAL kib)
  message(FATAL_ERROR "Installed-Size is ${installed_size}, but the files take ${kib} KiB, "
    "counting each file's size rounded up and 1 for each directory")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/shipped_hello.cmake)
check_shipped_hello("${root}/usr/bin/hello" "the packaged hello")

file(STRINGS "${root}/usr/share/doc/hello/copyright" contact REGEX "^Upstream-Contact: ")
if(NOT contact STREQUAL "Upstream-Contact: ${UPSTREAM}")
  message(FATAL_ERROR "copyright has '${contact}', not upstream's contact ${UPSTREAM}")
endif()
# Each entry is signed by whoever made that release, whoever maintains the
# package: the changelog ships as the source has it, byte for byte.
run_within(${tool_limit} gzip COMMAND gzip -dc "${root}/usr/share/doc/hello/changelog.gz"
  OUTPUT_VARIABLE changelog)
file(READ "${SOURCE}/packaging/changelog" written)
if(NOT changelog STREQUAL written)
  message(FATAL_ERROR "the changelog is not the source's packaging/changelog (Maintainer ${maintainer}):\n${changelog}")
endif()

# The source tarball, made with the package.
file(GLOB tarballs RELATIVE "${SCRATCH}" "${SCRATCH}/*.tar.gz")
run_within(${tool_limit} git COMMAND git -C "${SOURCE}" status --short --untracked-files=no
  RESULT_VARIABLE in_git OUTPUT_VARIABLE changes ERROR_QUIET)
set(top "hello-${VERSION}")
if(NOT EXISTS "${SOURCE}/MANIFEST" AND in_git EQUAL 0 AND NOT changes STREQUAL "")
  set(top "hello-${VERSION}-dirty")
endif()
if(NOT tarballs STREQUAL "${top}.tar.gz")
  message(FATAL_ERROR "cpack made the tarballs '${tarballs}', not ${top}.tar.gz")
endif()
set(tarball "${SCRATCH}/${top}.tar.gz")
file(READ "${tarball}" gzip_header LIMIT 8 HEX)
if(NOT gzip_header STREQUAL "1f8b080000000000")
  message(FATAL_ERROR "${top}.tar.gz: gzip header ${gzip_header} records a name or a time")
endif()
run_within(${tool_limit} tar COMMAND tar --list --verbose --numeric-owner --utc --file "${tarball}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tar --list ${tarball}: ${status}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(members "")
set(times "")
foreach(line IN LISTS listing)
  if(NOT line MATCHES "^([-d])rw[-x]r-[-x]r-[-x] 0/0 +[0-9]+ ([0-9-]+ [0-9:]+) (.+)$")
    message(FATAL_ERROR "${top}.tar.gz: '${line}' is not a plain file or directory, "
      "mode 0644 or 0755, owned by 0/0")
  endif()
  list(APPEND members "${CMAKE_MATCH_3}")
  list(APPEND times "${CMAKE_MATCH_2}")
endforeach()
list(REMOVE_DUPLICATES times)
list(LENGTH times different_times)
list(GET members 0 first)
if(NOT first STREQUAL "${top}/" OR NOT different_times EQUAL 1)
  message(FATAL_ERROR "${top}.tar.gz begins with ${first}, not ${top}/, or has times ${times}")
endif()
# Sorted as the tree is walked: by name, each directory's contents after it.
string(ASCII 1 before_all)
set(sorted "")
foreach(member IN LISTS members)
  string(REPLACE "/" "${before_all}" member "${member}")
  list(APPEND sorted "${member}")
endforeach()
list(SORT sorted)
string(REPLACE "${before_all}" "/" sorted "${sorted}")
if(NOT sorted STREQUAL members)
  message(FATAL_ERROR "${top}.tar.gz's members are not sorted")
endif()

set(packed "")
foreach(member IN LISTS members)
  if(NOT member MATCHES "/$" AND member MATCHES "^${top}/(.+)$")
    list(APPEND packed "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT packed)
run_within(${tool_limit} tar COMMAND tar --extract --to-stdout --file "${tarball}" "${top}/MANIFEST"
  OUTPUT_VARIABLE manifest)
string(REGEX REPLACE "\n$" "" manifest "${manifest}")
string(REPLACE "\n" ";" manifest "${manifest}")
if(NOT manifest STREQUAL packed)
  message(FATAL_ERROR "${top}.tar.gz holds\n  ${packed}\nbut its MANIFEST lists\n  ${manifest}")
endif()
if(EXISTS "${SOURCE}/MANIFEST")
  file(STRINGS "${SOURCE}/MANIFEST" source_files)
elseif(in_git EQUAL 0)
  run_within(${tool_limit} git COMMAND git -C "${SOURCE}" -c core.quotepath=off ls-files --cached
    OUTPUT_VARIABLE tracked)
  run_within(${tool_limit} git COMMAND git -C "${SOURCE}" -c core.quotepath=off ls-files --deleted
    OUTPUT_VARIABLE deleted)
  string(REPLACE "\n" ";" source_files "${tracked}MANIFEST")
  string(REPLACE "\n" ";" deleted "${deleted}")
  if(deleted)
    list(REMOVE_ITEM source_files ${deleted})
  endif()
endif()
list(SORT source_files)
if(NOT source_files STREQUAL packed)
  message(FATAL_ERROR "${top}.tar.gz holds\n  ${packed}\nnot the source's files\n  ${source_files}")
endif()

if(NOT MAN)
  message("skipped: man is not installed, so the packaged page was not read: apt-get install man-db")
  return()
endif()
run_within(${tool_limit} man COMMAND "${MAN}" -l "${root}/usr/share/man/man1/hello.1.gz"
  RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT page MATCHES "hello - write a greeting to standard output"
   OR NOT err STREQUAL "")
  message(FATAL_ERROR "man -l on the packaged page: status ${status}\n${page}${err}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
