# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The RPM's %changelog, written from Debian's packaging/changelog, so that
# each entry is written once: for every entry
#   hello (<version>) <distribution>; urgency=<urgency>
#
#     * <change>
#       <its next line>
#
#    -- <name> <address>  <Www>, <DD> <Mon> <YYYY> <hh:mm:ss> <zone>
# the RPM's
#   * <Www> <Mon> <DD> <YYYY> <name> <address> - <version>-1
#   - <change>
#     <its next line>
# with a blank line between entries.
#   hello_rpm_changelog(<out> <changelog file>)
function(hello_rpm_changelog out file)
  # Read whole and cut at each line feed, a semicolon standing in for
  # itself as a bracket, so that no line is a list.
  file(READ "${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(entries "")
  set(body "")
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ]+ \\(([^)]+)\\) ")
      set(version "${CMAKE_MATCH_1}")
      set(body "")
    elseif(line MATCHES "^  \\* (.*)$")
      string(APPEND body "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND body "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+>)  ([A-Z][a-z][a-z]), ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      if(version STREQUAL "" OR body STREQUAL "")
        message(FATAL_ERROR "${file}: '${line}' signs no entry")
      endif()
      set(day "${CMAKE_MATCH_3}")
      if(day LESS 10)
        set(day "0${day}")
      endif()
      if(NOT entries STREQUAL "")
        string(APPEND entries "\n")
      endif()
      string(APPEND entries
        "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${day} ${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-1\n${body}")
      set(version "")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${file}: a line that is no part of an entry: '${line}'")
    endif()
  endforeach()
  if(entries STREQUAL "")
    message(FATAL_ERROR "${file} has no entry")
  endif()
  string(REGEX REPLACE "\n$" "" entries "${entries}")
  string(REPLACE "<semicolon>" ";" entries "${entries}")
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()
