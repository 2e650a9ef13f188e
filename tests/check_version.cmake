# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The documents that state the version by hand must agree with it.
#
# A release version (1.2.0): its commit sets the version, NEWS, the
# changelog (the RPM's %changelog is made from it) and the manual page's
# date together, so
#   - NEWS opens with "hello 1.2.0 (YYYY-MM-DD)";
#   - packaging/changelog's latest entry is hello (1.2.0) for a distribution,
#     not UNRELEASED;
#   - the two give one date, and the manual page's title line gives it too.
# A development version (1.2.0~dev), between releases:
#   - NEWS opens with "Unreleased", what is done since;
#   - packaging/changelog's latest entry is hello (1.2.0~dev) UNRELEASED,
#     which the package's version needs;
#   - after them come the last release's, which agree as a release's must
#     (the manual page keeps that release's date until the next).
# A later commit's version (1.2.0+git...) is its release's here. Either way
# README.md names the .deb this version makes. Headings start in column one.
#   cmake -DSOURCE=<source dir> -DVERSION=<version> -P check_version.cmake
cmake_minimum_required(VERSION 3.25)
string(REGEX REPLACE "\\+.*$" "" version "${VERSION}")
set(development FALSE)
if(version MATCHES "~")
  set(development TRUE)
endif()
function(regex out text)
  string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()
regex(version_re "${version}")
# The lines of a file that match a regular expression, each cut at its
# first ";" (a list separator here; nothing checked comes after one).
function(lines out file pattern)
  file(READ "${file}" text)
  string(REGEX REPLACE ";[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[^\n]+" text "${text}")
  list(FILTER text INCLUDE REGEX "${pattern}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# NEWS: its headings, the first "Unreleased" or a release's.
lines(news "${SOURCE}/NEWS" "^[^ ]")
list(POP_FRONT news news_first)
if(development AND NOT news_first STREQUAL "Unreleased")
  message(FATAL_ERROR "NEWS opens with '${news_first}', not with Unreleased, as a development "
    "version's must")
elseif(NOT development AND news_first STREQUAL "Unreleased")
  message(FATAL_ERROR "NEWS opens with Unreleased, but ${version} is a release: its heading "
    "is hello ${version} (YYYY-MM-DD)")
endif()
if(development)
  list(POP_FRONT news news_first)
endif()
if(NOT news_first MATCHES "^hello ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS's latest release is headed '${news_first}', not hello N.N.N (YYYY-MM-DD)")
endif()
set(release "${CMAKE_MATCH_1}")
set(news_date "${CMAKE_MATCH_2}")
if(NOT development AND NOT release STREQUAL version)
  message(FATAL_ERROR "NEWS's latest release is ${release}, not ${version}")
endif()

# packaging/changelog: each entry's heading and signature,
# " -- Name <address>  Www, DD Mon YYYY hh:mm:ss +zzzz".
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
lines(debian "${SOURCE}/packaging/changelog" "^(hello \\(| -- )")
list(POP_FRONT debian heading signature)
if(development)
  if(NOT heading MATCHES "^hello \\(${version_re}\\) UNRELEASED$")
    message(FATAL_ERROR "packaging/changelog opens with '${heading}', not hello (${version}) "
      "UNRELEASED, a development version's entry")
  endif()
  list(POP_FRONT debian heading signature)
endif()
regex(release_re "${release}")
if(NOT heading MATCHES "^hello \\(${release_re}\\) [a-z][a-z-]*$")
  message(FATAL_ERROR "packaging/changelog's latest release is '${heading}', not hello (${release}) "
    "for a distribution")
endif()
if(NOT signature MATCHES "^ -- .+>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog's ${release} is signed '${signature}', with no date")
endif()
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
if(month LESS 1)
  message(FATAL_ERROR "packaging/changelog's ${release} is signed '${signature}', with no month")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
# The day may be written with one digit or two (date -R writes "03").
if(day MATCHES "^[0-9]$")
  set(day "0${day}")
endif()
set(debian_date "${year}-${month}-${day}")

lines(title "${SOURCE}/man/hello.1.in" "^\\.TH ")
if(NOT title MATCHES "^\\.TH HELLO 1 ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) \"hello @HELLO_VERSION@\"")
  message(FATAL_ERROR "man/hello.1.in's title line is '${title}', not .TH HELLO 1 YYYY-MM-DD \"hello @HELLO_VERSION@\" ...")
endif()
set(page_date "${CMAKE_MATCH_1}")

if(NOT news_date STREQUAL debian_date OR NOT news_date STREQUAL page_date)
  message(FATAL_ERROR "${release}'s dates disagree: NEWS ${news_date}, packaging/changelog "
    "${debian_date}, man/hello.1.in ${page_date}")
endif()

# README.md's file names and image tag are this version's, every one.
file(READ "${SOURCE}/README.md" readme)
if(NOT readme MATCHES "hello_${version_re}_amd64\\.deb")
  message(FATAL_ERROR "README.md does not name hello_${version}_amd64.deb")
endif()
string(REPLACE "~" "-" tag "${version}")
foreach(pattern IN ITEMS "hello_([^_ \n]+)_[a-z0-9]+\\.deb" "hello-([^ \n]+)-1\\.[a-z0-9_]+\\.rpm"
                         "hello_([^_ \n]+)-1\\.dsc"
                         "hello-([^ \n]+)-oci\\.tar" "hello:([^ \n)`]+)")
  string(REGEX MATCHALL "${pattern}" names "${readme}")
  foreach(name IN LISTS names)
    string(REGEX MATCH "${pattern}" name "${name}")
    set(named "${CMAKE_MATCH_1}")
    set(expected "${version}")
    if(pattern MATCHES "^hello:")
      set(expected "${tag}")
    endif()
    if(NOT named STREQUAL expected AND NOT named MATCHES "^<")
      message(FATAL_ERROR "README.md names ${name}, not ${version}'s")
    endif()
  endforeach()
endforeach()
