# Installs the build into a fresh prefix and checks what lands there.
#   cmake -DBUILD=<build dir> -DPREFIX=<empty dir> -DPAGE=man/hello.1 -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

execute_process(COMMAND "${PREFIX}/bin/hello" RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "Hello, world!\n")
  message(FATAL_ERROR "installed bin/hello: status ${status}, output '${out}'")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
  "${PAGE}" "${PREFIX}/share/man/man1/hello.1" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "share/man/man1/hello.1 is missing or differs from ${PAGE}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
