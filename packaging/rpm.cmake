# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the RPM with rpmbuild from hello.spec, configured from hello.spec.in.
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir> -P rpm.cmake
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)

set(work "${OUT}/.rpm-work")
file(REMOVE_RECURSE "${work}")
# rpmbuild's own directories in a scratch one; the package goes to OUT, by
# the name rpm gives it; the architecture is this build's, not the host's;
# the packager is the package's maintainer.
# rpmbuild names its target platform on standard error, so only its status
# tells a failure.
execute_process(COMMAND "${rpmbuild}" -bb --quiet --target "${rpm_arch}-linux"
  --define "packager ${packager}" --define "_topdir ${work}" --define "_rpmdir ${OUT}"
  --define "_build_name_fmt %{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm" "${spec}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "rpmbuild: ${status}\n${out}${err}")
endif()
file(REMOVE_RECURSE "${work}")
