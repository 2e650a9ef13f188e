# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the Debian package as Debian's own tools make one: the program and
# the .deb's files staged by `cmake --install`, the control file written by
# dpkg-gencontrol (which counts Installed-Size), md5sums by md5sum, and the
# package built by dpkg-deb.
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir> -P deb.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)

set(work "${OUT}/.deb-work")
set(root "${work}/root")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${root}")
stage("${root}" program)
stage("${root}" deb)

# md5sums lists every file the package ships, by its path under the root.
file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*")
list(SORT files)
execute_process(COMMAND md5sum -- ${files} WORKING_DIRECTORY "${root}"
  OUTPUT_FILE "${work}/md5sums" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "md5sum in ${root}: ${status}")
endif()

# The control file, from the source's and the binary's stanza and the
# changelog, for the architecture of this build rather than of the host. It
# is written before DEBIAN/ exists, so that Installed-Size counts what is
# installed and nothing else. The version is the build's: the changelog's
# latest entry is its on a release commit and between releases (UNRELEASED),
# but a later commit on a release's version is not that release.
set(ENV{DEB_HOST_ARCH} "${deb_arch}")
run_clean(dpkg-gencontrol "${dpkg_gencontrol}" "-c${control}" "-l${changelog}" "-v${version}" "-P${root}"
  "-f${work}/files" "-O${work}/control")
file(MAKE_DIRECTORY "${root}/DEBIAN")
file(RENAME "${work}/control" "${root}/DEBIAN/control")
file(RENAME "${work}/md5sums" "${root}/DEBIAN/md5sums")

# dpkg-deb keeps each file's mode and time: 0644, or 0755 for a directory or
# an executable, whatever the umask, and SOURCE_DATE_EPOCH.
run_clean("chmod in ${root}" chmod -R u=rwX,go=rX "${root}")
stamp("${root}")
run_clean("dpkg-deb --build" "${dpkg_deb}" --root-owner-group -Zxz --threads-max=1
  --build "${root}" "${OUT}/${deb_name}")
file(REMOVE_RECURSE "${work}")
