# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Writes the software bill of materials of each artefact named, beside it:
# <artefact>.cdx.json, a CycloneDX 1.6 document (cyclonedx.cmake). With
# TARBALL=ON, the source tarball that tarball.cmake last made in OUT gets
# one too.
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir>
#         [-DARTEFACTS=<file name>,...] [-DTARBALL=ON]
#         [-DSOURCE_TARBALL=<path>] -P sbom.cmake
# Every other artefact names that tarball, by its checksums, as its source,
# where OUT holds one, or else the tarball SOURCE_TARBALL names, made by
# another build (a Windows build makes none of its own).
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/revision.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cyclonedx.cmake)

set(tarball "")
if(EXISTS "${OUT}/.source-tarball")
  file(STRINGS "${OUT}/.source-tarball" tarball_name LIMIT_COUNT 1)
  if(EXISTS "${OUT}/${tarball_name}")
    set(tarball "${OUT}/${tarball_name}")
  endif()
endif()
if(tarball STREQUAL "" AND NOT "${SOURCE_TARBALL}" STREQUAL "")
  if(NOT EXISTS "${SOURCE_TARBALL}")
    message(FATAL_ERROR "There is no source tarball ${SOURCE_TARBALL}")
  endif()
  set(tarball "${SOURCE_TARBALL}")
endif()
string(REPLACE "," ";" artefacts "${ARTEFACTS}")
if(TARBALL)
  if(tarball STREQUAL "")
    message(FATAL_ERROR "${OUT} holds no source tarball that tarball.cmake made")
  endif()
  list(APPEND artefacts "${tarball_name}")
endif()

foreach(name IN LISTS artefacts)
  set(artefact "${OUT}/${name}")
  if(NOT EXISTS "${artefact}")
    message(FATAL_ERROR "No ${artefact} to write the bill of materials of")
  endif()
  # What the artefact is, to CycloneDX: an image, the program's source (its
  # tarball, or a source package), or the program packaged.
  if(name MATCHES "-oci\\.tar$")
    set(type container)
  elseif(name MATCHES "\\.(tar\\.gz|tar\\.xz|dsc|src\\.rpm)$")
    set(type file)
  else()
    set(type application)
  endif()
  cyclonedx_file_hashes(hashes "${artefact}")
  cyclonedx_component(component ${type} "${name}" "${hashes}")
  cyclonedx_document(document "${component}" "${name}")
  file(WRITE "${artefact}.cdx.json.new" "${document}")
  file(COPY_FILE "${artefact}.cdx.json.new" "${artefact}.cdx.json" ONLY_IF_DIFFERENT)
  file(REMOVE "${artefact}.cdx.json.new")
endforeach()
