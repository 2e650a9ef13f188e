# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the Debian package and the source tarball as the package target
# does, under umask 002, into a scratch directory, and checks them with the
# tools that read them:
#   - the .deb (ar, dpkg-deb, md5sum): its ar members' mode 0644 whatever
#     the umask; its control fields; Installed-Size as deb-substvars(5)
#     defines it, summed here from dpkg-deb's listing of what it installs;
#     exactly the files it ships, each as md5sums records it; the hello inside
#     is the build's, byte for byte, and runs; man -l reads its page; its
#     copyright names upstream's contact and its changelog is the source's,
#     each entry signed by its release's maker, whoever the package's
#     maintainer is;
#   - the tarball (gzip, tar, git): one top directory whose entry comes
#     first, members sorted, owner root, one time for all, gzip without name
#     or time, and a MANIFEST naming exactly its files, which in a git
#     checkout are the files git ls-files reports, with the version and the
#     spec rpmbuild -ta reads (for this version, naming the tarball's top
#     directory), the tarball marked -dirty if they differ from the last
#     commit.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir> -DAR=<ar>
#         -DMAN=<man or empty> -P check_package.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
if(NOT dpkg_deb OR NOT dpkg_gencontrol)
  message("skipped: dpkg-deb or dpkg-gencontrol is not installed: apt-get install dpkg dpkg-dev")
  return()
endif()
find_program(GIT git)
if(NOT GIT)
  message("skipped: git is not installed, so the package target makes no source tarball: apt-get install git")
  return()
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
# The packages go to the scratch directory, so the build's own are left alone.
foreach(script deb tarball)
  run_within(${tool_limit} "${script}.cmake"
    COMMAND sh -c "umask 002 && exec \"$0\" \"$@\"" "${CMAKE_COMMAND}" -DFACTS=${FACTS}
      -DOUT=${SCRATCH} -P ${source_dir}/packaging/${script}.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packaging/${script}.cmake: status ${status}\n${out}${err}")
  endif()
endforeach()
get_filename_component(name "${deb_name}" NAME)
set(deb "${SCRATCH}/${name}")

run_within(${tool_limit} ar COMMAND "${AR}" tv "${deb}" OUTPUT_VARIABLE members RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT members MATCHES
   "^rw-r--r-- 0/0 +[0-9]+ [^\n]+ debian-binary\nrw-r--r-- 0/0 +[0-9]+ [^\n]+ control\\.tar\\.xz\nrw-r--r-- 0/0 +[0-9]+ [^\n]+ data\\.tar\\.xz\n$")
  message(FATAL_ERROR "${name}: its ar members are not debian-binary, control.tar.xz and "
    "data.tar.xz, each 0644 and owned by 0/0 (made under umask 002):\n${members}")
endif()

run_within(${tool_limit} dpkg-deb COMMAND "${dpkg_deb}" --field "${deb}"
    Package Version Architecture Section Priority Depends Installed-Size Maintainer Homepage
  OUTPUT_VARIABLE fields RESULT_VARIABLE status)
string(REPLACE "." "\\." version_re "${version}")
if(NOT status EQUAL 0 OR NOT fields MATCHES
   "^Package: hello\nVersion: ${version_re}\nArchitecture: ${deb_arch}\nSection: utils\nPriority: optional\nInstalled-Size: ([0-9]+)\nMaintainer: ([^\n]+)\nHomepage: https://[^\n]+\n$")
  message(FATAL_ERROR "the package's control fields are not as they should be:\n${fields}")
endif()
set(installed_size "${CMAKE_MATCH_1}")
set(maintainer "${CMAKE_MATCH_2}")

# What it installs, as dpkg-deb lists it. deb-substvars(5): each regular
# file's size in KiB, rounded up, and 1 KiB for any other object.
run_within(${tool_limit} dpkg-deb COMMAND "${dpkg_deb}" --contents "${deb}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(files "")
set(kib 0)
foreach(line IN LISTS listing)
  if(NOT line MATCHES "^(.)[-rwx]+ root/root +([0-9]+) [0-9-]+ [0-9:]+ \\./(.*)$")
    message(FATAL_ERROR "${name}: '${line}' is not owned by root/root")
  elseif(CMAKE_MATCH_1 STREQUAL "-")
    list(APPEND files "${CMAKE_MATCH_3}")
    math(EXPR kib "${kib} + (${CMAKE_MATCH_2} + 1023) / 1024")
  else()
    math(EXPR kib "${kib} + 1")
  endif()
endforeach()
list(SORT files)
set(expected usr/bin/hello usr/share/doc/hello/changelog.gz usr/share/doc/hello/copyright
  usr/share/lintian/overrides/hello usr/share/man/man1/hello.1.gz)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package ships\n  ${files}\nnot\n  ${expected}")
endif()
if(NOT installed_size EQUAL kib)
  message(FATAL_ERROR "Installed-Size is ${installed_size}, but dpkg-deb --contents lists "
    "${kib} KiB, counting each file's size rounded up and 1 for anything else")
endif()

set(root "${SCRATCH}/root")
run_within(${tool_limit} dpkg-deb COMMAND "${dpkg_deb}" --extract "${deb}" "${root}"
  RESULT_VARIABLE status)
run_within(${tool_limit} dpkg-deb COMMAND "${dpkg_deb}" --control "${deb}" "${SCRATCH}/control"
  RESULT_VARIABLE control_status)
if(NOT status EQUAL 0 OR NOT control_status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --extract or --control failed: ${status}, ${control_status}")
endif()
file(STRINGS "${SCRATCH}/control/md5sums" sums)
list(TRANSFORM sums REPLACE "^[0-9a-f]+  " "")
run_within(${tool_limit} md5sum COMMAND md5sum --check --strict --quiet "${SCRATCH}/control/md5sums"
  WORKING_DIRECTORY "${root}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT sums STREQUAL files OR NOT status EQUAL 0)
  message(FATAL_ERROR "md5sums lists\n  ${sums}\nnot each file the package ships with its sum:\n${out}${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/lib/shipped_hello.cmake)
check_shipped_hello("${root}/usr/bin/hello" "the packaged hello")

file(STRINGS "${root}/usr/share/doc/hello/copyright" contact REGEX "^Upstream-Contact: ")
if(NOT contact STREQUAL "Upstream-Contact: ${upstream}")
  message(FATAL_ERROR "copyright has '${contact}', not upstream's contact ${upstream}")
endif()
# Each entry is signed by whoever made that release, whoever maintains the
# package: the changelog ships as the source has it, byte for byte.
run_within(${tool_limit} gzip COMMAND gzip -dc "${root}/usr/share/doc/hello/changelog.gz"
  OUTPUT_VARIABLE shipped_changelog)
file(READ "${source_dir}/packaging/changelog" written)
if(NOT shipped_changelog STREQUAL written)
  message(FATAL_ERROR "the changelog is not the source's packaging/changelog (Maintainer ${maintainer}):\n${shipped_changelog}")
endif()

# The source tarball, made with the package.
file(GLOB tarballs RELATIVE "${SCRATCH}" "${SCRATCH}/*.tar.gz")
run_within(${tool_limit} git COMMAND git -C "${source_dir}" status --short --untracked-files=no
  RESULT_VARIABLE in_git OUTPUT_VARIABLE changes ERROR_QUIET)
set(top "hello-${version}")
if(NOT EXISTS "${source_dir}/MANIFEST" AND in_git EQUAL 0 AND NOT changes STREQUAL "")
  set(top "hello-${version}-dirty")
endif()
if(NOT tarballs STREQUAL "${top}.tar.gz")
  message(FATAL_ERROR "the package target made the tarballs '${tarballs}', not ${top}.tar.gz")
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
if(EXISTS "${source_dir}/MANIFEST")
  file(STRINGS "${source_dir}/MANIFEST" source_files)
elseif(in_git EQUAL 0)
  run_within(${tool_limit} git COMMAND git -C "${source_dir}" -c core.quotepath=off ls-files --cached
    OUTPUT_VARIABLE tracked)
  run_within(${tool_limit} git COMMAND git -C "${source_dir}" -c core.quotepath=off ls-files --deleted
    OUTPUT_VARIABLE deleted)
  string(REPLACE "\n" ";" source_files "${tracked}MANIFEST\ncmake/tarball-version.cmake\nhello.spec")
  string(REPLACE "\n" ";" deleted "${deleted}")
  if(deleted)
    list(REMOVE_ITEM source_files ${deleted})
  endif()
endif()
list(SORT source_files)
if(NOT source_files STREQUAL packed)
  message(FATAL_ERROR "${top}.tar.gz holds\n  ${packed}\nnot the source's files\n  ${source_files}")
endif()
# Unpacked, with no git, it is still the version it was made as.
file(MAKE_DIRECTORY "${SCRATCH}/unpacked")
run_within(${tool_limit} tar COMMAND tar --extract --file "${tarball}" --directory "${SCRATCH}/unpacked"
  RESULT_VARIABLE status)
run_within(${tool_limit} cmake COMMAND "${CMAKE_COMMAND}" -P "${SCRATCH}/unpacked/${top}/cmake/version.cmake"
  OUTPUT_VARIABLE unpacked_version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE version_status)
if(NOT status EQUAL 0 OR NOT version_status EQUAL 0 OR NOT unpacked_version STREQUAL version)
  message(FATAL_ERROR "${top}.tar.gz, unpacked, is version '${unpacked_version}', not ${version}")
endif()
# Its spec, which rpmbuild -ta reads, is this version's and names the
# tarball's own top directory.
file(READ "${SCRATCH}/unpacked/${top}/hello.spec" spec)
string(REGEX MATCH "\nVersion: +([^\n]+)\n" ignored "${spec}")
set(spec_version "${CMAKE_MATCH_1}")
string(REGEX MATCH "\n%global hello_top ([^\n]+)\n" ignored "${spec}")
if(NOT spec_version STREQUAL version OR NOT CMAKE_MATCH_1 STREQUAL top)
  message(FATAL_ERROR "${top}.tar.gz's hello.spec is version '${spec_version}' with its sources "
    "in '${CMAKE_MATCH_1}', not ${version} in ${top}")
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
