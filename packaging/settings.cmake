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
# The control file in two forms: the package target's, for dpkg-gencontrol,
# and the Debian source package's, which adds what a builder needs to build
# it in a clean chroot (the tests' tools only where they run) and the ports
# it builds on.
set(HELLO_DEB_SOURCE_FIELDS "")
set(HELLO_DEB_ARCHITECTURES any)
set(HELLO_DEB_BINARY_FIELDS "")
configure_file(control.in control @ONLY)
set(HELLO_DEB_SOURCE_FIELDS "Build-Depends: debhelper-compat (= 13),
               cmake (>= 3.25),
               libgtest-dev <!nocheck>,
               strace <!nocheck>,
               groff-base <!nocheck>,
               man-db <!nocheck>,
               elfutils <!nocheck>,
               git <!nocheck>,
               rpm <!nocheck>,
               rpm2cpio <!nocheck>,
               cpio <!nocheck>
Standards-Version: 4.6.2
")
set(HELLO_DEB_BINARY_FIELDS "Depends: \${misc:Depends}\n")
hello_ports(ports)
list(JOIN ports " " HELLO_DEB_ARCHITECTURES)
configure_file(control.in debian-control @ONLY)
hello_fact(debian_control ${CMAKE_CURRENT_BINARY_DIR}/debian-control)
# The spec's %changelog is the Debian changelog's entries, written out
# again in RPM's form.
include(${CMAKE_CURRENT_LIST_DIR}/rpm_changelog.cmake)
hello_rpm_changelog(HELLO_RPM_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
# The spec in its two forms (hello.spec.in says which is which).
# The package target's packages this build's install. The files are staged
# as they ship (the executable stripped, the page compressed), so rpm's
# post-install steps, which would strip and recompress them again with the
# host's tools, its debuginfo package and its /usr/lib/.build-id links are
# off.
set(HELLO_RPM_SETTINGS "%define __os_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none")
set(HELLO_RPM_SOURCES "")
set(HELLO_RPM_PREP "")
set(HELLO_RPM_BUILD "")
set(HELLO_RPM_INSTALL "for component in program doc rpm; do
  DESTDIR=%{buildroot} \"${CMAKE_COMMAND}\" --install \"${PROJECT_BINARY_DIR}\" \\
    --prefix %{_prefix} --component $component >/dev/null
done")
set(HELLO_RPM_CHECK "")
set(HELLO_RPM_DEBUGINFO "")
configure_file(hello.spec.in hello.spec @ONLY)
# The source tarball's builds hello from the tarball that holds it, with the
# distribution's flags, with debugging information, which rpm splits off into
# a debuginfo package by its build id, and tests it. tarball.cmake names the
# tarball's top directory, which has -dirty where the tarball does.
set(HELLO_RPM_SETTINGS "# rpm's post-install steps run as a distribution runs them, all but one:
# brp-elfperms takes an ET_DYN that has neither an interpreter nor a PIE flag
# for a shared library and clears its execute bits; the flag would bring
# ld's DT_DEBUG with it, which ldd's loader would write into the one
# read-only segment.
%global __brp_elfperms %{nil}")
set(HELLO_RPM_SOURCES "%global hello_top @HELLO_TARBALL_TOP@
Source0:        %{url}releases/%{hello_top}.tar.gz
BuildRequires:  cmake >= 3.25
BuildRequires:  gcc-c++
BuildRequires:  make
BuildRequires:  gtest-devel
# What the tests run and read the executable with.
BuildRequires:  strace
BuildRequires:  groff-base
BuildRequires:  man-db
BuildRequires:  elfutils
BuildRequires:  git-core
")
# A distribution that splits debugging information off by itself
# (_enable_debug_packages, as Fedora's rpm does) asks for the debuginfo
# package itself; elsewhere the spec asks.
set(HELLO_RPM_DEBUGINFO "%{!?_enable_debug_packages:%debug_package}\n")
set(HELLO_RPM_PREP "%setup -q -n %{hello_top}")
set(HELLO_RPM_BUILD "export CFLAGS=\"%{optflags}\" CXXFLAGS=\"%{optflags}\" LDFLAGS=\"%{?build_ldflags}\"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=%{_prefix} \\
  -DHELLO_BENCH=OFF
cmake --build build %{?_smp_mflags}")
set(HELLO_RPM_INSTALL "for component in program doc rpm; do
  DESTDIR=%{buildroot} cmake --install build --prefix %{_prefix} --component $component
done")
set(HELLO_RPM_CHECK "
%check
ctest --test-dir build --output-on-failure %{?_smp_mflags}
")
configure_file(hello.spec.in hello-source.spec @ONLY)

# The package tools: dpkg-gencontrol and dpkg-deb make the .deb (deb.cmake),
# rpmbuild the RPM from hello.spec (rpm.cmake), git archive the source
# tarball (tarball.cmake). A missing one leaves its package out, and says so.
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_GENCONTROL dpkg-gencontrol)
find_program(DPKG_SOURCE dpkg-source)
find_program(RPMBUILD rpmbuild)
find_program(GIT git)
set(HELLO_DEB_NAME ${PROJECT_NAME}_${HELLO_VERSION}_${HELLO_DEB_ARCH}.deb)
set(HELLO_RPM_NAME ${PROJECT_NAME}-${HELLO_VERSION}-1.${HELLO_RPM_ARCH}.rpm)
hello_fact(git ${GIT})
hello_fact(dpkg_deb ${DPKG_DEB})
hello_fact(dpkg_gencontrol ${DPKG_GENCONTROL})
hello_fact(dpkg_source ${DPKG_SOURCE})
hello_fact(rpmbuild ${RPMBUILD})
hello_fact(deb_name ${HELLO_DEB_NAME})
hello_fact(rpm_name ${HELLO_RPM_NAME})
hello_fact(control ${CMAKE_CURRENT_BINARY_DIR}/control)
hello_fact(spec ${CMAKE_CURRENT_BINARY_DIR}/hello.spec)
hello_fact(source_spec ${CMAKE_CURRENT_BINARY_DIR}/hello-source.spec)
hello_fact(changelog ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
# Where tarball.cmake writes the name it gave the tarball, which follows the
# commit.
hello_fact(tarball_record ${PROJECT_BINARY_DIR}/.source-tarball)
