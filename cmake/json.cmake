# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# JSON text in the one form the image's documents and the bills of
# materials use: keys sorted, no white space.

# A JSON string holding value. JSON forbids raw control characters, which
# are written as \uXXXX (or their short escapes); ";" is written \u003b too,
# so that no JSON text made here holds one, and a CMake list of such texts
# never splits inside a value. CMake strings cannot hold U+0000.
function(json_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  string(REPLACE ";" "\\u003b" value "${value}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} character)
    string(FIND "${value}" "${character}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${hex}" 2 -1 digits)
      string(LENGTH "${digits}" length)
      if(length EQUAL 1)
        set(digits "0${digits}")
      endif()
      string(TOLOWER "${digits}" digits)
      string(REPLACE "${character}" "\\u00${digits}" value "${value}")
    endif()
  endforeach()
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# An object from key-value pairs whose values are JSON already, keys sorted.
function(json_object out)
  set(keys "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs key value)
    list(APPEND keys "${key}")
    set("value_${key}" "${value}")
  endwhile()
  list(SORT keys)
  set(members "")
  foreach(key IN LISTS keys)
    json_string(name "${key}")
    list(APPEND members "${name}:${value_${key}}")
  endforeach()
  list(JOIN members "," members)
  set(${out} "{${members}}" PARENT_SCOPE)
endfunction()
