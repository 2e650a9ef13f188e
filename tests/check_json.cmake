# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
cmake_minimum_required(VERSION 3.25)
# The container image's JSON writer against CMake's own JSON parser: every text it
# makes must parse, and give back exactly what went in, whatever characters
# the value holds, a list separator among them.
#   cmake -DSOURCE=<source dir> -P check_json.cmake
include(${SOURCE}/cmake/json.cmake)

string(ASCII 1 2 7 8 11 12 14 27 30 31 controls)
set(values
  "plain"
  ""
  "quote \" backslash \\ slash /"
  "tab\tnew line\ncarriage return\r"
  "controls ${controls} end"
  "Grüße, 世界"
  "{\"looks\": [\"like JSON\"]}")

set(failures "")
function(check value)
  json_string(text "${value}")
  json_object(object "key" "${text}" "other" "${text}")
  string(JSON parsed ERROR_VARIABLE error GET "${object}" key)
  if(error)
    list(APPEND failures "'${value}' made ${object}, which does not parse: ${error}")
  elseif(NOT parsed STREQUAL value)
    list(APPEND failures "'${value}' came back as '${parsed}' from ${object}")
  endif()
  # CMake's parser lets raw control characters through; JSON (RFC 8259,
  # section 7) does not.
  foreach(code RANGE 1 31)
    string(ASCII ${code} character)
    string(FIND "${object}" "${character}" at)
    if(at GREATER_EQUAL 0)
      list(APPEND failures "'${value}' made ${object}, with character ${code} unescaped")
    endif()
  endforeach()
  string(JSON members ERROR_VARIABLE error LENGTH "${object}")
  if(NOT members EQUAL 2)
    list(APPEND failures "'${value}' made an object of ${members} members: ${object}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
foreach(value IN LISTS values)
  check("${value}")
endforeach()
# A ";" cannot ride in a CMake list, so its cases are tried one by one.
check("a;b")
check(";")
check("x;;y")

# Keys come out sorted, and nothing but the members is written.
json_string(one "1")
json_object(sorted zeta "${one}" alpha "${one}" mid "${one}")
if(NOT sorted STREQUAL "{\"alpha\":\"1\",\"mid\":\"1\",\"zeta\":\"1\"}")
  list(APPEND failures "keys not sorted, or white space: ${sorted}")
endif()

if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "the JSON writer:\n  ${failures}")
endif()
