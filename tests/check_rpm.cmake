# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the RPM as the package target does, under umask 002, into a scratch
# directory, and checks it with rpm: its header
# (name, version, architecture, licence, URL, summary, packager, build host),
# that each %changelog entry names its release's maker whoever the packager is,
# that it requires nothing but rpm's own features, that it ships exactly the
# files Fedora's layout puts where they go, the licence and the documents
# marked as such, and, unpacked with rpm2cpio, that its hello is the build's,
# byte for byte, and runs.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir> -P check_rpm.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
if(NOT rpmbuild)
  message("skipped: rpmbuild is not installed, so the package target makes no RPM: apt-get install rpm")
  return()
endif()
foreach(tool rpm rpm2cpio cpio)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message("skipped: ${tool} is not installed: apt-get install rpm rpm2cpio cpio")
    return()
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
run_within(${tool_limit} rpm.cmake
  COMMAND sh -c "umask 002 && exec \"$0\" \"$@\"" "${CMAKE_COMMAND}" -DFACTS=${FACTS}
    -DOUT=${SCRATCH} -P ${source_dir}/packaging/rpm.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
get_filename_component(name "${rpm_name}" NAME)
set(rpm "${SCRATCH}/${name}")
if(NOT status EQUAL 0 OR NOT EXISTS "${rpm}")
  message(FATAL_ERROR "packaging/rpm.cmake: status ${status}, no ${name}\n${out}${err}")
endif()

set(format "%{NAME}|%{VERSION}|%{RELEASE}|%{ARCH}|%{LICENSE}|%{URL}|%{SUMMARY}|%{PACKAGER}|%{BUILDHOST}")
run_within(${tool_limit} rpm COMMAND rpm -qp --queryformat "${format}" "${rpm}"
  OUTPUT_VARIABLE header RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT header STREQUAL
   "hello|${version}|1|${rpm_arch}|MIT|${homepage}|Write a greeting to standard output|${packager}|reproducible")
  message(FATAL_ERROR "the RPM's header is not as it should be: ${header}")
endif()

# %changelog names, for each entry, whoever made that release, as the
# source's Debian changelog signs it, whoever the packager is.
run_within(${tool_limit} rpm COMMAND rpm -qp --queryformat "[%{CHANGELOGNAME}\n]" "${rpm}"
  OUTPUT_VARIABLE names ERROR_QUIET)
file(STRINGS "${source_dir}/packaging/changelog" lines)
set(expected "")
foreach(line IN LISTS lines)
  if(line MATCHES "^hello \\(([^)]+)\\)")
    set(release "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- (.+>)  ")
    string(APPEND expected "${CMAKE_MATCH_1} - ${release}-1\n")
  endif()
endforeach()
if(expected STREQUAL "" OR NOT names STREQUAL expected)
  message(FATAL_ERROR "the RPM's %changelog names\n${names}not, as the source's changelog signs them,\n${expected}")
endif()

run_within(${tool_limit} rpm COMMAND rpm -qp --requires "${rpm}"
  OUTPUT_VARIABLE requires ERROR_QUIET)
string(REGEX REPLACE "rpmlib\\([A-Za-z]+\\) <= [0-9.-]+\n" "" others "${requires}")
if(NOT others STREQUAL "")
  message(FATAL_ERROR "the RPM requires more than rpm's own features:\n${requires}")
endif()

run_within(${tool_limit} rpm
  COMMAND rpm -qp --queryformat "[%{FILEMODES:perms} %{FILEFLAGS:fflags} %{FILENAMES}\n]"
  "${rpm}" OUTPUT_VARIABLE files ERROR_QUIET)
set(expected "-rwxr-xr-x  /usr/bin/hello
drwxr-xr-x  /usr/share/doc/hello
-rw-r--r-- d /usr/share/doc/hello/NEWS
-rw-r--r-- d /usr/share/doc/hello/README.md
drwxr-xr-x  /usr/share/licenses/hello
-rw-r--r-- l /usr/share/licenses/hello/LICENSE
-rw-r--r-- d /usr/share/man/man1/hello.1.gz
")
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the RPM ships\n${files}not\n${expected}")
endif()

set(root "${SCRATCH}/root")
file(MAKE_DIRECTORY "${root}")
run_within(${tool_limit} "rpm2cpio | cpio"
  COMMAND rpm2cpio "${rpm}" COMMAND cpio --extract --make-directories --quiet
  WORKING_DIRECTORY "${root}" RESULTS_VARIABLE status ERROR_VARIABLE err)
if(NOT status STREQUAL "0;0")
  message(FATAL_ERROR "rpm2cpio | cpio: ${status}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/lib/shipped_hello.cmake)
check_shipped_hello("${root}/usr/bin/hello" "the hello in the RPM")
file(REMOVE_RECURSE "${SCRATCH}")
