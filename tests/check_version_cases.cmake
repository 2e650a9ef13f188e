# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# check_version.cmake against documents written here, a release's and a
# development version's, each case one edit that makes a piece disagree
# (or none), and what the check must then say: nothing, or a failure that
# names the piece.
#   cmake -DSCRATCH=<scratch dir> -DCHECK=<check_version.cmake> -P check_version_cases.cmake
cmake_minimum_required(VERSION 3.25)

# 1.2.0 made on Monday 21 December 2026, after 1.1.0 on Sunday the 20th.
set(release_NEWS "hello 1.2.0 (2026-12-21)

  * A change.

hello 1.1.0 (2026-12-20)

  * An earlier change.
")
set(release_changelog "hello (1.2.0) unstable; urgency=medium

  * A change.

 -- A Maker <maker@example.org>  Mon, 21 Dec 2026 12:00:00 +0000

hello (1.1.0) unstable; urgency=medium

  * An earlier change.

 -- A Maker <maker@example.org>  Sun, 20 Dec 2026 12:00:00 +0000
")
set(release_page ".TH HELLO 1 2026-12-21 \"hello @HELLO_VERSION@\" \"User Commands\"\n")
set(release_README "    apt-get install ./build/release/hello_1.2.0_amd64.deb
    rpm -i build/release/hello-1.2.0-1.x86_64.rpm
    podman load -i build/image/hello-1.2.0-oci.tar && podman run --rm localhost/hello:1.2.0
")

# 1.3.0~dev, the morning after 1.2.0.
set(development_NEWS "Unreleased

  * A later change.

${release_NEWS}")
set(development_changelog "hello (1.3.0~dev) UNRELEASED; urgency=medium

  * Development toward 1.3.0.

 -- A Maker <maker@example.org>  Tue, 22 Dec 2026 09:00:00 +0000

${release_changelog}")
set(development_page "${release_page}")
string(REPLACE "1.2.0" "1.3.0~dev" development_README "${release_README}")
string(REPLACE "hello:1.3.0~dev" "hello:1.3.0-dev" development_README "${development_README}")

# name | documents | version | file | text | its replacement | what the check says
set(cases
  "release|release|1.2.0|||| "
  "later commit|release|1.2.0+git20261222.0123456789ab|||| "
  "release, NEWS another version|release|1.2.0|NEWS|hello 1.2.0 (|hello 1.2.1 (|NEWS's latest release is 1.2.1"
  "release, NEWS unreleased|release|1.2.0|NEWS|hello 1.2.0 (2026-12-21)|Unreleased|NEWS opens with Unreleased"
  "release, NEWS undated|release|1.2.0|NEWS|hello 1.2.0 (2026-12-21)|hello 1.2.0|NEWS's latest release is headed"
  "release, no Debian entry|release|1.2.0|changelog|hello (1.2.0) unstable|hello (1.1.1) unstable|packaging/changelog's latest release is 'hello \\(1.1.1\\)"
  "release, Debian UNRELEASED|release|1.2.0|changelog|hello (1.2.0) unstable|hello (1.2.0) UNRELEASED|packaging/changelog's latest release is 'hello \\(1.2.0\\) UNRELEASED'"
  "release, Debian date|release|1.2.0|changelog|Mon, 21 Dec|Tue, 22 Dec|dates disagree: NEWS 2026-12-21, packaging/changelog 2026-12-22"
  "release, Debian date's day in two digits|release|1.2.0|changelog|Mon, 21 Dec|Tue, 01 Dec|dates disagree: NEWS 2026-12-21, packaging/changelog 2026-12-01,"
  "release, Debian date's day in one digit|release|1.2.0|changelog|Mon, 21 Dec|Tue, 1 Dec|dates disagree: NEWS 2026-12-21, packaging/changelog 2026-12-01,"
  "release, manual page date|release|1.2.0|page|2026-12-21|2026-12-20|dates disagree: .* man/hello.1.in 2026-12-20"
  "release, README|release|1.2.0|README|hello_1.2.0_|hello_1.1.0_|README.md does not name hello_1.2.0_amd64.deb"
  "release, README's RPM|release|1.2.0|README|hello-1.2.0-1|hello-1.1.0-1|README.md names hello-1.1.0-1.x86_64.rpm, not 1.2.0's"
  "release, README's image tag|release|1.2.0|README|hello:1.2.0|hello:1.1.0|README.md names hello:1.1.0, not 1.2.0's"
  "development|development|1.3.0~dev|||| "
  "development, no Unreleased|development|1.3.0~dev|NEWS|Unreleased\n\n  * A later change.\n\n||NEWS opens with 'hello 1.2.0 \\(2026-12-21\\)', not with Unreleased"
  "development, no UNRELEASED entry|development|1.3.0~dev|changelog|hello (1.3.0~dev) UNRELEASED|hello (1.3.0~dev) unstable|packaging/changelog opens with 'hello \\(1.3.0~dev\\) unstable'"
  "development, Debian entry another version|development|1.3.0~dev|changelog|(1.3.0~dev)|(1.2.1~dev)|packaging/changelog opens with 'hello \\(1.2.1~dev\\) UNRELEASED'"
  "development, last release's date|development|1.3.0~dev|page|2026-12-21|2026-12-22|1.2.0's dates disagree"
  "development, README|development|1.3.0~dev|README|hello_1.3.0~dev|hello_1.2.0|README.md does not name hello_1.3.0~dev_amd64.deb"
  "development, README's image tag as the version|development|1.3.0~dev|README|hello:1.3.0-dev|hello:1.3.0~dev|README.md names hello:1.3.0~dev, not 1.3.0~dev's"
)

set(paths_NEWS NEWS)
set(paths_changelog packaging/changelog)
set(paths_page man/hello.1.in)
set(paths_README README.md)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "\\n" "\n" case "${case}")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 documents)
  list(GET fields 2 version)
  list(GET fields 3 edited)
  list(GET fields 4 text)
  list(GET fields 5 replacement)
  list(GET fields 6 says)
  string(STRIP "${says}" says)
  set(tree "${SCRATCH}/tree")
  file(REMOVE_RECURSE "${tree}")
  foreach(file NEWS changelog page README)
    set(content "${${documents}_${file}}")
    if(file STREQUAL edited)
      string(FIND "${content}" "${text}" at)
      if(at LESS 0)
        message(FATAL_ERROR "case '${name}': the ${documents} ${file} has no '${text}' to replace")
      endif()
      string(REPLACE "${text}" "${replacement}" content "${content}")
    endif()
    file(WRITE "${tree}/${paths_${file}}" "${content}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${tree} -DVERSION=${version} -P "${CHECK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(says STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failures "  ${name}: the check refused it: ${err}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "  ${name}: the check let it pass, instead of saying '${says}'\n")
  elseif(NOT err MATCHES "${says}")
    string(APPEND failures "  ${name}: the check said '${err}', not '${says}'\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  message(FATAL_ERROR "check_version.cmake:\n${failures}")
endif()
