# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The version is set once, in project(); the release's date is written in
# NEWS, in the Debian changelog's signature and in the manual page's title
# line. The documents that state them by hand must agree: each names the
# project's version for its latest release, and all three give one date.
# NEWS may open with what is done since, under the heading "Unreleased";
# the release's heading is the next one. Headings start in column one.
#   cmake -DSOURCE=<source dir> -DVERSION=<project version> -P check_version.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${SOURCE}/NEWS" headings REGEX "^[^ ]")
list(POP_FRONT headings news)
if(news STREQUAL "Unreleased")
  list(POP_FRONT headings news)
endif()
file(STRINGS "${SOURCE}/packaging/changelog" changelog)
file(STRINGS "${SOURCE}/man/hello.1.in" title REGEX "^\\.TH ")
file(READ "${SOURCE}/README.md" readme)
string(REPLACE "." "\\." version "${VERSION}")

if(NOT news MATCHES "^hello ${version} \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS's latest release is '${news}', not hello ${VERSION} (YYYY-MM-DD)")
endif()
set(news_date "${CMAKE_MATCH_1}")

list(GET changelog 0 heading)
if(NOT heading MATCHES "^hello \\(${version}\\) ")
  message(FATAL_ERROR "packaging/changelog opens with '${heading}', not hello (${VERSION})")
endif()
# The latest entry's signature: " -- Name <address>  Www, DD Mon YYYY hh:mm:ss +zzzz".
list(FILTER changelog INCLUDE REGEX "^ -- ")
list(GET changelog 0 signature)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT signature MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog's latest signature '${signature}' has no date")
endif()
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 1)
  message(FATAL_ERROR "packaging/changelog's latest signature '${signature}' has no month")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(day "${CMAKE_MATCH_1}")
if(day LESS 10)
  set(day "0${CMAKE_MATCH_1}")
endif()
set(changelog_date "${CMAKE_MATCH_3}-${month}-${day}")

if(NOT title MATCHES "^\\.TH HELLO 1 ([0-9-]+) \"hello @HELLO_VERSION@\"")
  message(FATAL_ERROR "man/hello.1.in's title line is '${title}', not .TH HELLO 1 YYYY-MM-DD \"hello @HELLO_VERSION@\" ...")
endif()
set(page_date "${CMAKE_MATCH_1}")

if(NOT news_date STREQUAL changelog_date OR NOT news_date STREQUAL page_date)
  message(FATAL_ERROR "the release's dates disagree: NEWS ${news_date}, "
    "packaging/changelog ${changelog_date}, man/hello.1.in ${page_date}")
endif()

if(NOT readme MATCHES "hello_${version}_amd64\\.deb")
  message(FATAL_ERROR "README.md does not name hello_${VERSION}_amd64.deb")
endif()
