# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the release directory: every artefact a release publishes, the
# checksums over them, and their signature.
#   cmake -DFACTS=<build>/build-facts.cmake -P release.cmake
#
# The directory holds, and nothing else:
#   - the debug file of every architecture's executable, the one its .deb,
#     its RPM and the image ship, <name>_<version>_<debian>.debug, by whose
#     build id a debugger finds it;
#   - the .deb and the RPM of every architecture in runtime/arch: this
#     build's own, made by its package target before this runs, and each
#     port's, cross-built here in a build of its own, Release, without tests;
#   - the source tarball, as the package target made it, and the source
#     packages, Debian's and the source RPM, as the source-packages target
#     made them from it;
#   - the OCI archive, from an image build of its own, which takes each
#     port's executable from the build that packaged it;
#   - the zip of every Windows port, hello-<version>-<port>.zip, from a
#     cross build of its own, Release, without tests;
#   - beside any of those, the SBOMs their builds wrote for them, as
#     <artefact><suffix> for each suffix in sbom_suffixes below;
#   - SHA256SUMS, in sha256sum's format, one line for each file above,
#     sorted by name, names without directories, so `sha256sum -c SHA256SUMS`
#     checks them where they lie;
#   - the build record, <name>_<version>.buildinfo (buildinfo.cmake):
#     how and with what the artefacts were built, and their checksums;
#   - SHA256SUMS.asc, a detached armoured signature of SHA256SUMS, by the key
#     HELLO_SIGNING_KEY names; with no key named, none.
# All of it but the build record and the signature is the same bytes from
# any clone of the commit and from its source tarball. A tool or cross
# compiler that is missing stops it before any build, by name: a release
# never lacks an architecture.
#
# A rebuild that checks a release (packaging/verify-release) names the
# ports it wants in HELLO_RELEASE_PORTS instead: then what this machine
# cannot build is left out rather than refused, each port and the image
# with the reason, a line each in <build>/release-left-out, as
# <debian> <rpm> <reason> (the image's as "image - <reason>").
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/buildinfo.cmake)

# The files an SBOM of an artefact may be, beside it: SPDX's and
# CycloneDX's JSON.
set(sbom_suffixes .spdx.json .cdx.json)

set(work "${build_dir}/release-builds")
set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

# Every port but this build's own is cross-built, with its row's compiler.
include(${source_dir}/cmake/ports.cmake)
include(${source_dir}/cmake/toolchains/suite_root.cmake)
hello_ports(all_ports)
hello_ports(windows_ports windows)
set(rebuild FALSE)
set(wanted ${all_ports} ${windows_ports})
if(NOT release_ports STREQUAL "")
  set(rebuild TRUE)
  set(wanted ${release_ports})
endif()
set(left_out "")
macro(leave_out deb rpm reason)
  message(STATUS "release: not built here: ${deb}: ${reason}")
  string(APPEND left_out "${deb} ${rpm} ${reason}\n")
endmacro()
set(ports "")
foreach(deb IN LISTS all_ports)
  if(deb STREQUAL deb_arch)
    continue()
  endif()
  hello_port_field(rpm ${deb} RPM)
  if(NOT deb IN_LIST wanted)
    leave_out(${deb} ${rpm} "not asked for (--port)")
    continue()
  endif()
  hello_port_toolchain_missing(package ${deb})
  if(package AND rebuild)
    leave_out(${deb} ${rpm} "no cross compiler, or what makes the root it comes from: apt-get install ${package}")
  elseif(package)
    problem("${deb}: its cross compiler, or what makes the root it comes from: apt-get install ${package}")
  else()
    list(APPEND ports ${deb})
  endif()
endforeach()
# Each Windows port's zip, from a cross build of its own.
find_program(zip zip NO_CACHE)
set(zip_ports "")
foreach(port IN LISTS windows_ports)
  if(NOT port IN_LIST wanted)
    leave_out(${port} - "not asked for (--port)")
    continue()
  endif()
  hello_port_toolchain_missing(package ${port})
  if(NOT zip)
    set(package zip ${package})
  endif()
  list(JOIN package " " package)
  if(package AND rebuild)
    leave_out(${port} - "no cross compiler or zip: apt-get install ${package}")
  elseif(package)
    problem("${port}: its cross compiler, or zip: apt-get install ${package}")
  else()
    list(APPEND zip_ports ${port})
  endif()
endforeach()
# The image holds the executable of every port with a container platform.
set(image TRUE)
foreach(deb IN LISTS all_ports)
  hello_port_field(platforms ${deb} OCI)
  if(rebuild AND platforms AND NOT deb STREQUAL deb_arch AND NOT deb IN_LIST ports)
    leave_out(image - "it holds the ${deb} executable, which is not built here")
    set(image FALSE)
    break()
  endif()
endforeach()
find_program(zopfli zopfli NO_CACHE)
if(image AND rebuild AND NOT zopfli)
  leave_out(image - "zopfli, which compresses its layers, is missing: apt-get install zopfli")
  set(image FALSE)
endif()
file(WRITE "${build_dir}/release-left-out" "${left_out}")

# The tools this build's package target found, or did not; gpg only when a
# key is named.
foreach(tool IN ITEMS dpkg_deb:dpkg-deb:dpkg dpkg_gencontrol:dpkg-gencontrol:dpkg-dev
                      dpkg_source:dpkg-source:dpkg-dev rpmbuild:rpmbuild:rpm git:git:git)
  string(REPLACE ":" ";" tool "${tool}")
  list(GET tool 0 variable)
  list(GET tool 1 program)
  list(GET tool 2 package)
  if(NOT ${variable})
    problem("${program}, which makes a package: apt-get install ${package}")
  endif()
endforeach()
if(NOT build_type MATCHES "^(Release|MinSizeRel)$")
  problem("the build type is '${build_type}': a release ships Release executables")
endif()
if(NOT signing_key STREQUAL "" AND NOT gpg)
  problem("gpg, which signs SHA256SUMS with ${signing_key}: apt-get install gnupg")
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "release: cannot make a release with every architecture:${problems}")
endif()

# Runs a command with its output in view (the builds are long), and stops
# if it fails.
function(run_shown what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "release: ${what}: ${status}")
  endif()
endfunction()

# Configures a build of the source in dir, with this build's type,
# warnings, maintainer and home page, and no tests. Every build is
# configured before any is built, so that what their configure checks (the
# image's GNU tar, say) stops the release before the long part.
function(configure what dir)
  message(STATUS "release: ${what}, in ${dir}")
  run_shown("configure ${what}" "${CMAKE_COMMAND}" -S "${source_dir}" -B "${dir}" -G "${generator}"
    -DCMAKE_MAKE_PROGRAM=${make_program}
    -DCMAKE_BUILD_TYPE=${build_type}
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${warnings_as_errors}
    -DBUILD_TESTING=OFF -DHELLO_BENCH=OFF
    "-DHELLO_MAINTAINER=${packager}" "-DHELLO_HOMEPAGE=${homepage}"
    ${ARGN})
endfunction()
# The tarball the package target just made, by whichever name tarball.cmake
# gave it, with the bill of materials beside it that names it; a Windows
# port's zip's names it too.
file(STRINGS "${tarball_record}" tarball LIMIT_COUNT 1)
list(LENGTH ports port_count)
list(LENGTH zip_ports zip_count)
math(EXPR port_count "${port_count} + ${zip_count}")
set(step 0)
foreach(deb IN LISTS ports)
  math(EXPR step "${step} + 1")
  configure("[${step}/${port_count}] configure the ${deb} packages" "${work}/${deb}"
    "-DCMAKE_TOOLCHAIN_FILE=${source_dir}/cmake/toolchains/cross.cmake" -DHELLO_PORT=${deb})
endforeach()
foreach(port IN LISTS zip_ports)
  math(EXPR step "${step} + 1")
  configure("[${step}/${port_count}] configure the ${port} zip" "${work}/${port}"
    "-DCMAKE_TOOLCHAIN_FILE=${source_dir}/cmake/toolchains/cross.cmake" -DHELLO_PORT=${port}
    "-DHELLO_SOURCE_TARBALL=${build_dir}/${tarball}")
endforeach()
# The image takes the executables those builds make, as the packages do.
if(image)
  configure("configure the OCI image" "${work}/image" -DHELLO_IMAGE=ON -DHELLO_PORT_BUILDS=${work})
endif()

# What each build made, by the names it gave them.
# Each executable's debug file goes out under the name its build gives it,
# as <from>=<name>.
set(artefacts "${build_dir}/${deb_name}" "${build_dir}/${rpm_name}")
set(debug_files "${debug_file}=${debug_name}")
# include_fact(<facts file> <fact> <out>): one fact of another build.
function(include_fact facts fact out)
  include(${facts})
  set(${out} "${${fact}}" PARENT_SCOPE)
endfunction()
function(port_names facts)
  include(${facts})
  set(deb_name "${deb_name}" PARENT_SCOPE)
  set(rpm_name "${rpm_name}" PARENT_SCOPE)
  set(debug_pair "${debug_file}=${debug_name}" PARENT_SCOPE)
endfunction()
# The programs the builds ran, for the build record, and the roots whose
# compilers some of them took.
set(tools "${CMAKE_COMMAND}" "${make_program}" "${cxx}" "${gzip}" "${git}" "${dpkg_deb}"
  "${dpkg_gencontrol}" "${dpkg_source}" "${rpmbuild}")
find_program(tar NAMES gtar tar NO_CACHE)
find_program(xz xz NO_CACHE)
list(APPEND tools "${tar}" "${xz}")
set(roots "")
set(step 0)
foreach(deb IN LISTS ports)
  math(EXPR step "${step} + 1")
  message(STATUS "release: [${step}/${port_count}] build the ${deb} packages")
  set(dir "${work}/${deb}")
  run_shown("build the ${deb} packages" "${CMAKE_COMMAND}" --build "${dir}" --target all package)
  hello_port_field(suite ${deb} TOOLCHAIN)
  if(suite)
    hello_port_field(triplet ${deb} TRIPLET)
    list(APPEND root_packages_${suite} g++-${triplet})
    list(APPEND roots ${suite})
  else()
    include_fact("${dir}/build-facts.cmake" cxx port_cxx)
    list(APPEND tools "${port_cxx}")
  endif()
  port_names("${dir}/build-facts.cmake")
  list(APPEND artefacts "${dir}/${deb_name}" "${dir}/${rpm_name}")
  list(APPEND debug_files "${debug_pair}")
endforeach()
foreach(port IN LISTS zip_ports)
  math(EXPR step "${step} + 1")
  message(STATUS "release: [${step}/${port_count}] build the ${port} zip")
  set(dir "${work}/${port}")
  run_shown("build the ${port} zip" "${CMAKE_COMMAND}" --build "${dir}" --target all package)
  include_fact("${dir}/build-facts.cmake" cxx port_cxx)
  include_fact("${dir}/build-facts.cmake" zip_name zip_name)
  list(APPEND tools "${port_cxx}" "${zip}")
  list(APPEND artefacts "${dir}/${zip_name}")
endforeach()

list(APPEND artefacts "${build_dir}/${tarball}")
# And the source packages its source-packages target made from it.
foreach(name IN LISTS source_packages)
  list(APPEND artefacts "${build_dir}/${name}")
endforeach()

if(image)
  message(STATUS "release: build the OCI image")
  set(dir "${work}/image")
  run_shown("build the OCI image" "${CMAKE_COMMAND}" --build "${dir}" --target image)
  include_fact("${dir}/build-facts.cmake" image_archive archive)
  include_fact("${dir}/build-facts.cmake" tar image_tar)
  include_fact("${dir}/build-facts.cmake" zopfli image_zopfli)
  list(APPEND artefacts "${archive}")
  list(APPEND tools "${image_tar}" "${image_zopfli}")
endif()

# The directory, from nothing, so that no file of an earlier release stays.
file(REMOVE_RECURSE "${release_dir}")
file(MAKE_DIRECTORY "${release_dir}")
set(names "")
# publish(FILE NAME): FILE into the directory as NAME, which no other file
# of the release may have.
function(publish file name)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "release: ${file} was not made")
  endif()
  if(name IN_LIST names)
    message(FATAL_ERROR "release: two artefacts are called ${name}")
  endif()
  set(names ${names} "${name}" PARENT_SCOPE)
  file(COPY_FILE "${file}" "${release_dir}/${name}")
endfunction()
foreach(artefact IN LISTS artefacts)
  get_filename_component(name "${artefact}" NAME)
  publish("${artefact}" "${name}")
  foreach(suffix IN LISTS sbom_suffixes)
    if(EXISTS "${artefact}${suffix}")
      publish("${artefact}${suffix}" "${name}${suffix}")
    endif()
  endforeach()
endforeach()
foreach(pair IN LISTS debug_files)
  string(REGEX MATCH "^(.*)=([^=]*)$" ignored "${pair}")
  publish("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
endforeach()

# The build record, of everything above, and then listed with it.
list(SORT names)
set(architectures ${deb_arch} ${ports})
set(published_ports "")
foreach(deb IN LISTS all_ports)
  if(deb IN_LIST architectures)
    list(APPEND published_ports ${deb})
  endif()
endforeach()
list(REMOVE_DUPLICATES roots)
set(root_records "")
foreach(suite IN LISTS roots)
  hello_suite_root_directory(root_dir ${suite})
  list(JOIN root_packages_${suite} "," packages)
  list(APPEND root_records "${suite}=${root_dir}/root=${packages}")
endforeach()
list(REMOVE_ITEM tools "")
list(FILTER tools EXCLUDE REGEX "-NOTFOUND$")
list(REMOVE_DUPLICATES tools)
set(buildinfo "${package_name}_${version}.buildinfo")
hello_write_buildinfo("${release_dir}/${buildinfo}" DIRECTORY "${release_dir}" FILES ${names}
  ARCHITECTURES ${published_ports} TOOLS ${tools} ROOTS ${root_records}
  OPTIONS "CMAKE_BUILD_TYPE=${build_type}" "HELLO_MAINTAINER=${packager}" "HELLO_HOMEPAGE=${homepage}")
list(APPEND names "${buildinfo}")
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 "${release_dir}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${release_dir}/SHA256SUMS" "${sums}")
list(LENGTH names count)

if(signing_key STREQUAL "")
  message(STATUS "release: no HELLO_SIGNING_KEY is named, so there is no SHA256SUMS.asc; "
    "configure with -DHELLO_SIGNING_KEY=<key> to sign")
else()
  run_shown("gpg --detach-sign with ${signing_key}" "${gpg}" --yes --armor --detach-sign
    --local-user "${signing_key}" --output "${release_dir}/SHA256SUMS.asc" "${release_dir}/SHA256SUMS")
  message(STATUS "release: SHA256SUMS.asc, signed by ${signing_key}")
endif()
message(STATUS "release: ${release_dir}: ${count} files and SHA256SUMS")
