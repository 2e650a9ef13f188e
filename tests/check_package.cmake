# SPDX-License-Identifier: MIT
# Makes the Debian package with cpack, unpacks it into a scratch root, runs
# the hello it holds and reads its manual page with man -l.
#   cmake -DBUILD=<build dir> -DSCRATCH=<scratch dir> -DCPACK=<cpack> -DDEB=<package file>
#         -DDPKG_DEB=<dpkg-deb or empty> -DMAN=<man or empty> -P check_package.cmake
if(NOT DPKG_DEB)
  message("skipped: dpkg-deb is not installed: apt-get install dpkg")
  return()
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
# The package goes to the scratch directory, so the build's own is left alone.
execute_process(COMMAND "${CPACK}" -G DEB -B "${SCRATCH}" WORKING_DIRECTORY "${BUILD}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
get_filename_component(name "${DEB}" NAME)
set(deb "${SCRATCH}/${name}")
if(NOT status EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack -G DEB: status ${status}, no ${name}\n${out}${err}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${deb}" Package Version Section Priority Depends
  OUTPUT_VARIABLE fields RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT fields MATCHES "Package: hello\nVersion: [0-9.]+\nSection: utils\nPriority: optional\n$")
  message(FATAL_ERROR "the package's control fields are not as they should be:\n${fields}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --extract "${deb}" "${SCRATCH}/root" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --extract failed: ${status}")
endif()
foreach(file usr/bin/hello usr/share/man/man1/hello.1.gz usr/share/doc/hello/copyright
             usr/share/doc/hello/changelog.gz)
  if(NOT EXISTS "${SCRATCH}/root/${file}")
    message(FATAL_ERROR "the package has no /${file}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${SCRATCH}/root/usr/bin/hello" RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
  message(FATAL_ERROR "the packaged hello: status ${status}, output '${out}'")
endif()

if(NOT MAN)
  message("skipped: man is not installed, so the packaged page was not read: apt-get install man-db")
  return()
endif()
execute_process(COMMAND "${MAN}" -l "${SCRATCH}/root/usr/share/man/man1/hello.1.gz"
  RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT page MATCHES "hello - write a greeting to standard output"
   OR NOT err STREQUAL "")
  message(FATAL_ERROR "man -l on the packaged page: status ${status}\n${page}${err}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
