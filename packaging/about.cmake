# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by packaging/CMakeLists.txt and packaging/windows/CMakeLists.txt:
# what every package and bill of materials says of hello, whatever the
# system: who makes it, who packaged it, where it lives, what it is and
# which commit it was made from; all among the build's facts.

set(HELLO_UPSTREAM_CONTACT "hello developers <hello@users.noreply.invalid>")
set(HELLO_MAINTAINER "${HELLO_UPSTREAM_CONTACT}" CACHE STRING
  "The packages' maintainer, as Name <address>: the .deb's Maintainer and the RPM's Packager")
set(HELLO_HOMEPAGE "https://hello.invalid/" CACHE STRING
  "The project's home page: the .deb's Homepage and the RPM's URL")
set(HELLO_REVISION "" CACHE STRING
  "The commit the sources are, for the image's revision annotation and the bills of materials; empty: git's HEAD where the source directory is a git checkout, else none")
# The one-line summary: the project's description, capitalised.
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(HELLO_SUMMARY "${first}${rest}")
hello_fact(packager ${HELLO_MAINTAINER})
hello_fact(description ${HELLO_SUMMARY})
hello_fact(homepage ${HELLO_HOMEPAGE})
hello_fact(upstream ${HELLO_UPSTREAM_CONTACT})
hello_fact(revision ${HELLO_REVISION})
