# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# After the link of an executable that ships: its debugging information,
# symbols and call frames into <executable>.debug, which keeps the build
# id, then the executable stripped of all of it, as debhelper's dh_strip
# splits a package's. Another build keeps its executable as linked.
#   cmake -DSHIPPED=ON|OFF -DOBJCOPY=<objcopy> -DEXECUTABLE=<file> -P split_debug.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SHIPPED)
  return()
endif()
foreach(arguments IN ITEMS "--only-keep-debug;${EXECUTABLE};${EXECUTABLE}.debug"
                           "--strip-all;${EXECUTABLE}")
  execute_process(COMMAND "${OBJCOPY}" ${arguments} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${OBJCOPY} ${arguments}: ${status}\n${err}")
  endif()
endforeach()
