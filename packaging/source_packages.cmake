# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the source packages that distributions build with their own tools,
# from the source tarball the package target made in OUT:
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir> -P source_packages.cmake
#   - Debian's, in the 3.0 (quilt) format, by dpkg-source:
#     <name>_<version>-1.dsc, <name>_<version>.orig.tar.gz (the tarball, byte
#     for byte) and <name>_<version>-1.debian.tar.xz. Its debian/ is
#     packaging/debian/ with what the build writes beside it: the control
#     file's source form, the copyright, the lintian overrides of every port
#     and the changelog, packaging/changelog's entries each at Debian
#     revision 1;
#   - the source RPM, <name>-<version>-1.src.rpm, by rpmbuild -bs from the
#     tarball and the hello.spec in it, as rpmbuild -ts takes them.
# Each the same bytes from any build of one commit. Prints the names it made.
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)

file(STRINGS "${tarball_record}" tarball_name LIMIT_COUNT 1)
set(tarball "${OUT}/${tarball_name}")
if(NOT EXISTS "${tarball}")
  message(FATAL_ERROR "source packages: no source tarball in ${OUT}: the package target makes it")
endif()
if(NOT dpkg_source OR NOT rpmbuild)
  message(FATAL_ERROR "source packages: dpkg-source and rpmbuild make them: apt-get install dpkg-dev rpm")
endif()

set(work "${OUT}/.source-packages-work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(made "")

# Debian's: the tarball as the upstream one, unpacked, with debian/ in it.
file(COPY_FILE "${tarball}" "${work}/${orig_name}")
run_clean("tar" tar --extract --gzip --file "${work}/${orig_name}" --directory "${work}")
string(REGEX REPLACE "\\.tar\\.gz$" "" top "${tarball_name}")
set(tree "${work}/${top}")
file(COPY "${source_dir}/packaging/debian/" DESTINATION "${tree}/debian")
file(COPY_FILE "${debian_control}" "${tree}/debian/control")
file(COPY_FILE "${copyright}" "${tree}/debian/copyright")
file(COPY_FILE "${debian_lintian_overrides}" "${tree}/debian/${package_name}.lintian-overrides")
file(READ "${changelog}" entries)
string(REGEX REPLACE "(^|\n)(${package_name}) \\(([^)]+)\\) " "\\1\\2 (\\3-1) " entries "${entries}")
file(WRITE "${tree}/debian/changelog" "${entries}")
# Every file of debian/ 0644 (rules 0755) and at SOURCE_DATE_EPOCH, as the
# tarball's are, so that the debian tarball takes neither the umask nor the
# time of this build.
file(CHMOD_RECURSE "${tree}/debian"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
file(CHMOD "${tree}/debian/rules" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
stamp("${tree}/debian")
# dpkg-source says what it does on standard error; only its status tells.
execute_process(COMMAND "${dpkg_source}" --build "${top}" WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-source --build: ${status}\n${out}${err}")
endif()
foreach(file IN ITEMS "${dsc_name}" "${orig_name}" "${debian_tar_name}")
  file(COPY_FILE "${work}/${file}" "${OUT}/${file}")
  list(APPEND made "${file}")
endforeach()

# The source RPM, by the spec the tarball holds: both taken out of it into
# rpmbuild's sources, which it copies with their modes and times, so both
# are 0644 and at SOURCE_DATE_EPOCH whatever the umask and the clock.
set(rpm_sources "${work}/rpm/SOURCES")
file(MAKE_DIRECTORY "${rpm_sources}")
file(COPY_FILE "${tarball}" "${rpm_sources}/${tarball_name}")
file(COPY_FILE "${tree}/${package_name}.spec" "${rpm_sources}/${package_name}.spec")
file(CHMOD "${rpm_sources}/${tarball_name}" "${rpm_sources}/${package_name}.spec"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
stamp("${rpm_sources}")
# The source RPM's header keeps the spec as rpmbuild expanded it, with the
# build's directories and the number of processors in it: the directories
# are given relative to rpmbuild's own, and the number is one, so that
# neither this build's path nor this machine shows.
execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh "${rpmbuild}" -bs --quiet
  --define "_topdir ${work}/rpm" --define "_srcrpmdir ${OUT}" --define "_sourcedir SOURCES"
  --define "_builddir BUILD" --define "_buildrootdir BUILDROOT" --define "_smp_mflags -j1"
  --define "packager ${packager}" "SOURCES/${package_name}.spec"
  WORKING_DIRECTORY "${work}/rpm"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "rpmbuild -bs: ${status}\n${out}${err}")
endif()
if(NOT EXISTS "${OUT}/${srpm_name}")
  message(FATAL_ERROR "source packages: rpmbuild -bs made no ${srpm_name}")
endif()
list(APPEND made "${srpm_name}")

file(REMOVE_RECURSE "${work}")
list(JOIN made ", " made)
message(STATUS "source packages: ${made}")
