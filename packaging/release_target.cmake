# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by packaging/CMakeLists.txt: the release target (release.cmake
# does its work).

# `cmake --build <dir> --target release` makes, in <dir>/release, the
# packages of every architecture, the source tarball and the OCI archive,
# SHA256SUMS over them and its signature: see release.cmake. The ports and
# the image are built by it, each in a build of its own, so only a native
# build makes a release.
set(HELLO_SIGNING_KEY "" CACHE STRING
  "The OpenPGP key, as gpg --local-user takes it, that signs a release's SHA256SUMS; empty: no signature")
find_program(GPG gpg)
set(HELLO_RELEASE_PORTS "" CACHE STRING
  "The ports whose packages the release target builds, for a rebuild that checks a release (packaging/verify-release), which leaves out what cannot be built here; empty: every port, a release")
if(NOT CMAKE_CROSSCOMPILING)
  hello_fact(release_dir ${PROJECT_BINARY_DIR}/release)
  hello_fact(gpg ${GPG})
  hello_fact(signing_key ${HELLO_SIGNING_KEY})
  hello_fact(release_ports ${HELLO_RELEASE_PORTS})
  # Run whenever asked, as package is; the terminal is gpg's, for the
  # passphrase of a key that has one.
  add_custom_target(release
    COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/release.cmake
    COMMENT "Making the release in ${PROJECT_BINARY_DIR}/release"
    USES_TERMINAL VERBATIM)
  add_dependencies(release package)
  # The debug file of the executable the packages ship, from the same build.
  get_target_property(debug_file_target hello HELLO_DEBUG_FILE_TARGET)
  if(debug_file_target)
    add_dependencies(release ${debug_file_target})
  endif()
  if(TARGET source-packages)
    add_dependencies(release source-packages)
  endif()
endif()
