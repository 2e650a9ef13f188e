# SPDX-License-Identifier: MIT
# Read by cpack before each package it makes.

# Every time stamp in the archives is SOURCE_DATE_EPOCH, so that two builds of
# the same commit give the same bytes: the caller's, or else the last
# commit's date, or else (in an unpacked source tarball, whose files all
# carry that time) the time of the top CMakeLists.txt.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_HELLO_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR epoch STREQUAL "")
    file(TIMESTAMP "${CPACK_HELLO_SOURCE_DIR}/CMakeLists.txt" epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# The source tarball holds what git tracks and nothing else.
if(CPACK_GENERATOR STREQUAL "TGZ")
  execute_process(COMMAND git -C "${CPACK_HELLO_SOURCE_DIR}" ls-files --others --directory
    OUTPUT_VARIABLE untracked ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" untracked "${untracked}")
    foreach(path IN LISTS untracked)
      if(NOT path STREQUAL "")
        string(REGEX REPLACE "([][.*+?^$()|\\\\{}])" "\\\\\\1" pattern "${path}")
        string(REGEX REPLACE "/$" "" pattern "${pattern}")
        list(APPEND CPACK_IGNORE_FILES "^${CPACK_HELLO_SOURCE_DIR}/${pattern}(/|$)")
      endif()
    endforeach()
  endif()
endif()
