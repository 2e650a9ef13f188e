# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the script tests that gather every failure before they stop,
# so that one run names them all:
#   fail(<text>...)                records a failure, its words joined
#   stop_on_failures(<heading>)    stops, with the heading and every
#                                  failure recorded, where there is one
function(fail)
  string(JOIN "" text ${ARGN})
  set_property(GLOBAL APPEND PROPERTY failures "  ${text}\n")
endfunction()

function(stop_on_failures heading)
  get_property(failures GLOBAL PROPERTY failures)
  if(failures)
    string(JOIN "" failures ${failures})
    string(STRIP "${failures}" failures)
    message(FATAL_ERROR "${heading}:\n  ${failures}")
  endif()
endfunction()
