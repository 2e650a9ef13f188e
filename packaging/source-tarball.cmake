# SPDX-License-Identifier: MIT
# Run by cpack after it has made the Debian package: the source tarball too.
if(CPACK_GENERATOR STREQUAL "DEB")
  execute_process(COMMAND "${CPACK_HELLO_CPACK_COMMAND}"
      --config "${CPACK_HELLO_BINARY_DIR}/CPackSourceConfig.cmake" -B "${CPACK_PACKAGE_DIRECTORY}"
    WORKING_DIRECTORY "${CPACK_HELLO_BINARY_DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack: the source tarball failed: ${status}")
  endif()
endif()
