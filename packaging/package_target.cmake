# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by packaging/CMakeLists.txt: the package target, which makes
# the .deb, the RPM and the source tarball with their own tools, and a bill
# of materials beside each.

# `cmake --build <dir> --target package` makes them in the build directory,
# after what they ship.
set(made "")
set(commands "")
function(package_with script)
  set(commands ${commands} COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS}
    -DOUT=${PROJECT_BINARY_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/${script} PARENT_SCOPE)
endfunction()
if(DPKG_DEB AND DPKG_GENCONTROL)
  package_with(deb.cmake)
  list(APPEND made ${HELLO_DEB_NAME})
else()
  message(STATUS "dpkg-deb or dpkg-gencontrol is not installed, so the package target makes no .deb: "
    "apt-get install dpkg dpkg-dev")
endif()
if(RPMBUILD)
  package_with(rpm.cmake)
  list(APPEND made ${HELLO_RPM_NAME})
else()
  message(STATUS "rpmbuild is not installed, so the package target makes no RPM: apt-get install rpm")
endif()
if(GIT)
  # A target of its own, which the image's bills of materials need too.
  add_custom_target(source_tarball
    COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS} -DOUT=${PROJECT_BINARY_DIR}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tarball.cmake
    COMMENT "Making the source tarball" VERBATIM)
  list(APPEND made "the source tarball")
else()
  message(STATUS "git is not installed, so the package target makes no source tarball: apt-get install git")
endif()
# Last, a bill of materials beside each of them (sbom.cmake), each naming
# the source tarball as its source.
set(sbom_for "")
foreach(name IN ITEMS ${HELLO_DEB_NAME} ${HELLO_RPM_NAME})
  if(name IN_LIST made)
    list(APPEND sbom_for ${name})
  endif()
endforeach()
list(JOIN sbom_for "," sbom_for)
set(commands ${commands} COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS} -DOUT=${PROJECT_BINARY_DIR}
  -DARTEFACTS=${sbom_for} -DTARBALL=$<BOOL:${GIT}> -P ${CMAKE_CURRENT_SOURCE_DIR}/sbom.cmake)
list(APPEND made "a bill of materials of each")
list(JOIN made ", " made)
# Run whenever asked: the tarball and the time stamps follow the commit,
# which no file dependency shows.
add_custom_target(package ${commands}
  COMMENT "Making ${made}" VERBATIM)
add_dependencies(package hello gzip_hello.1 gzip_changelog)
if(GIT)
  add_dependencies(package source_tarball)
endif()

# `cmake --build <dir> --target source-packages` makes, beside the tarball,
# the source packages distributions build with their own tools, and a bill
# of materials of each (source_packages.cmake): a packager's target, with no
# cross compiler needed; the release makes them too.
if(GIT)
  # Their names, each a fact of its own for source_packages.cmake, which
  # makes them, and all of them for the release.
  set(dsc_name ${PROJECT_NAME}_${HELLO_VERSION}-1.dsc)
  set(orig_name ${PROJECT_NAME}_${HELLO_VERSION}.orig.tar.gz)
  set(debian_tar_name ${PROJECT_NAME}_${HELLO_VERSION}-1.debian.tar.xz)
  set(srpm_name ${PROJECT_NAME}-${HELLO_VERSION}-1.src.rpm)
  set(HELLO_SOURCE_PACKAGES ${dsc_name} ${orig_name} ${debian_tar_name} ${srpm_name})
  foreach(fact IN ITEMS dsc_name orig_name debian_tar_name srpm_name)
    hello_fact(${fact} ${${fact}})
  endforeach()
  hello_fact(source_packages ${HELLO_SOURCE_PACKAGES})
  list(JOIN HELLO_SOURCE_PACKAGES "," sbom_for)
  add_custom_target(source-packages
    COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS} -DOUT=${PROJECT_BINARY_DIR}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/source_packages.cmake
    COMMAND ${CMAKE_COMMAND} -DFACTS=${HELLO_BUILD_FACTS} -DOUT=${PROJECT_BINARY_DIR}
            -DARTEFACTS=${sbom_for} -P ${CMAKE_CURRENT_SOURCE_DIR}/sbom.cmake
    COMMENT "Making the source packages, Debian's and the source RPM"
    VERBATIM)
  add_dependencies(source-packages source_tarball)
endif()
