# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The bills of materials the package target writes: the .deb, the RPM and
# the source tarball are made as that target makes them, into a scratch
# directory (or, with DIR, those a build already made there are read), and
# each <artefact>.cdx.json beside them must describe its artefact: hello at
# this version, MIT, upstream's, published at the home page, the checksums
# coreutils gives for the file, the commit git names and the tarball's
# checksum as its source, and no dependencies (lib/cyclonedx.cmake). Each
# is then validated against CycloneDX's published schema by the CycloneDX
# library, installed with npm at pinned versions; a document the schema
# must refuse is given to it too, so that a validator that passes anything
# fails here.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir>
#         -DVALIDATOR=<dir to install the validator in>
#         [-DDIR=<dir the artefacts are in already>] -P check_sbom.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/lib/cyclonedx.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/lib/failures.cmake)
# The names and tools the package target has, as it has them.
include(${FACTS})

if(DIR)
  set(out "${DIR}")
else()
  find_program(git_found git NO_CACHE)
  if(NOT git_found)
    message("skipped: git is not installed, so the package target makes no source tarball: apt-get install git")
    return()
  endif()
  file(REMOVE_RECURSE "${SCRATCH}")
  file(MAKE_DIRECTORY "${SCRATCH}")
  set(out "${SCRATCH}")
  set(scripts tarball)
  set(made "")
  if(dpkg_deb AND dpkg_gencontrol)
    list(APPEND scripts deb)
    list(APPEND made "${deb_name}")
  endif()
  if(rpmbuild)
    list(APPEND scripts rpm)
    list(APPEND made "${package_name}-${version}-1.${rpm_arch}.rpm")
  endif()
  list(JOIN made "," made)
  foreach(script IN LISTS scripts ITEMS sbom)
    run_within(${tool_limit} "${script}.cmake" COMMAND "${CMAKE_COMMAND}" -DFACTS=${FACTS}
        -DOUT=${out} -DARTEFACTS=${made} -DTARBALL=ON -P ${source_dir}/packaging/${script}.cmake
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "packaging/${script}.cmake: status ${status}\n${output}${errors}")
    endif()
  endforeach()
endif()

file(STRINGS "${out}/.source-tarball" tarball LIMIT_COUNT 1)
set(tarball "${out}/${tarball}")
file(GLOB artefacts "${out}/*.deb" "${out}/*.rpm" "${out}/*.dsc" "${out}/*.debian.tar.xz"
  "${out}/*.orig.tar.gz")
list(APPEND artefacts "${tarball}")
expected_revision(expected_commit "${source_dir}" "${revision}")
set(documents "")
foreach(artefact IN LISTS artefacts)
  check_artefact_sbom("${artefact}" "${version}" "${upstream}" "${homepage}" "${expected_commit}" "${tarball}")
  list(APPEND documents "${artefact}.cdx.json")
endforeach()

cyclonedx_validator(validator reason "${source_dir}" "${VALIDATOR}")
if(validator)
  validate_cyclonedx("${validator}" ${documents})
  # One the schema must refuse: a checksum by an algorithm it does not know.
  list(GET documents 0 first)
  file(READ "${first}" text)
  string(REPLACE "\"SHA-256\"" "\"SHA-999\"" text "${text}")
  file(WRITE "${SCRATCH}/refused.cdx.json" "${text}")
  run_within(${tool_limit} "the CycloneDX validator" COMMAND ${validator} "${SCRATCH}/refused.cdx.json"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT output MATCHES "^invalid: ")
    fail("the validator passes a document with a SHA-999 checksum: status ${status}: ${output}${errors}")
  endif()
endif()

stop_on_failures("The bills of materials in ${out} are not as they should be")
if(NOT validator)
  message("skipped: ${reason}; the rest passed")
endif()
