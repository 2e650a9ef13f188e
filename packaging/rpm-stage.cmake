# SPDX-License-Identifier: MIT
# Run by cpack after it has staged the RPM's files, before rpmbuild packs
# them: every staged file and directory gets the time SOURCE_DATE_EPOCH.
# rpm's %clamp_mtime_to_source_date_epoch only brings later times down to it,
# and an installed file keeps its source's time, which is when that file was
# checked out or unpacked.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(entries)
  execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${entries}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "touch in ${CPACK_TEMPORARY_DIRECTORY}: ${status}")
  endif()
endif()
