# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by packaging/CMakeLists.txt: what the packages say of hello,
# their control file and spec, and the package tools, all among the build's
# facts (cmake/build_facts.cmake).

# The description both packages give, and its form in a Debian control
# file: each line indented by one space.
set(HELLO_DESCRIPTION
  "hello writes the line 'Hello, world!' to standard output and exits with
status 0. It gets the edges right: the line goes out as one write request,
carried on across interrupted, partial and would-block writes, and a broken
pipe ends it by SIGPIPE. It needs no C library and makes three system calls.")
string(REPLACE "\n" "\n " HELLO_DEB_DESCRIPTION " ${HELLO_DESCRIPTION}")
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(HELLO_SUMMARY "${first}${rest}")
configure_file(control.in control @ONLY)
# The spec's %changelog is the Debian changelog's entries, written out
# again in RPM's form.
include(${CMAKE_CURRENT_LIST_DIR}/rpm_changelog.cmake)
hello_rpm_changelog(HELLO_RPM_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
configure_file(hello.spec.in hello.spec @ONLY)

# The package tools: dpkg-gencontrol and dpkg-deb make the .deb (deb.cmake),
# rpmbuild the RPM from hello.spec (rpm.cmake), git archive the source
# tarball (tarball.cmake). A missing one leaves its package out, and says so.
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_GENCONTROL dpkg-gencontrol)
find_program(RPMBUILD rpmbuild)
find_program(GIT git)
set(HELLO_DEB_NAME ${PROJECT_NAME}_${HELLO_VERSION}_${HELLO_DEB_ARCH}.deb)
set(HELLO_RPM_NAME ${PROJECT_NAME}-${HELLO_VERSION}-1.${HELLO_RPM_ARCH}.rpm)
hello_fact(git ${GIT})
hello_fact(dpkg_deb ${DPKG_DEB})
hello_fact(dpkg_gencontrol ${DPKG_GENCONTROL})
hello_fact(rpmbuild ${RPMBUILD})
hello_fact(deb_name ${HELLO_DEB_NAME})
hello_fact(rpm_name ${HELLO_RPM_NAME})
hello_fact(control ${CMAKE_CURRENT_BINARY_DIR}/control)
hello_fact(spec ${CMAKE_CURRENT_BINARY_DIR}/hello.spec)
hello_fact(changelog ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
hello_fact(packager ${HELLO_MAINTAINER})
hello_fact(description ${HELLO_SUMMARY})
hello_fact(homepage ${HELLO_HOMEPAGE})
hello_fact(upstream ${HELLO_UPSTREAM_CONTACT})
hello_fact(revision ${HELLO_REVISION})
# Where tarball.cmake writes the name it gave the tarball, which follows the
# commit.
hello_fact(tarball_record ${PROJECT_BINARY_DIR}/.source-tarball)
