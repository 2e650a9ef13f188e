# SPDX-License-Identifier: MIT
# The version is set once, in project(); the documents that state it by hand
# must agree with it.
#   cmake -DSOURCE=<source dir> -DVERSION=<project version> -P check_version.cmake
file(STRINGS "${SOURCE}/NEWS" news LIMIT_COUNT 1)
file(STRINGS "${SOURCE}/packaging/changelog" changelog LIMIT_COUNT 1)
file(READ "${SOURCE}/README.md" readme)
string(REPLACE "." "\\." version "${VERSION}")
if(NOT news MATCHES "^hello ${version} ")
  message(FATAL_ERROR "NEWS opens with '${news}', not hello ${VERSION}")
endif()
if(NOT changelog MATCHES "^hello \\(${version}\\) ")
  message(FATAL_ERROR "packaging/changelog opens with '${changelog}', not hello (${VERSION})")
endif()
if(NOT readme MATCHES "hello_${version}_amd64\\.deb")
  message(FATAL_ERROR "README.md does not name hello_${VERSION}_amd64.deb")
endif()
