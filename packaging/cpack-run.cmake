# SPDX-License-Identifier: MIT
# Read by cpack before each package it makes.

# Every time stamp in the packages and the tarball is SOURCE_DATE_EPOCH, so
# that two builds of the same commit give the same bytes: the caller's, or
# else, in an unpacked source tarball (which carries MANIFEST, its files all
# with that time), the time of MANIFEST, or else the last commit's date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  if(EXISTS "${CPACK_HELLO_SOURCE_DIR}/MANIFEST")
    file(TIMESTAMP "${CPACK_HELLO_SOURCE_DIR}/MANIFEST" epoch "%s" UTC)
  else()
    execute_process(COMMAND git -C "${CPACK_HELLO_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR epoch STREQUAL "")
      message(FATAL_ERROR "${CPACK_HELLO_SOURCE_DIR} is neither a git checkout nor an unpacked "
        "source tarball (no MANIFEST), so the packages' time stamp is unknown: set SOURCE_DATE_EPOCH")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# Each package stages the components it ships (packaging/CMakeLists.txt
# says which file is in which). The source tarball is made with the first
# package of the configured ones, so that the package target makes it once.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program deb)
  set(CPACK_POST_BUILD_SCRIPTS "${CPACK_HELLO_PACKAGING_DIR}/deb-assemble.cmake")
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL program doc rpm)
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_HELLO_PACKAGING_DIR}/rpm-stage.cmake")
  set(CPACK_POST_BUILD_SCRIPTS "")
endif()
if(CPACK_GENERATOR STREQUAL CPACK_HELLO_TARBALL_WITH)
  list(APPEND CPACK_POST_BUILD_SCRIPTS "${CPACK_HELLO_PACKAGING_DIR}/source-tarball.cmake")
endif()
