# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by packaging/CMakeLists.txt: what the install and the packages
# ship beside the program, each file in its install component.

install(FILES ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME} COMPONENT rpm EXCLUDE_FROM_ALL)

# Debian's machine-readable copyright: LICENSE, indented as a field's
# continuation lines, with " ." for each empty line. Its contact is
# upstream's, whoever builds the package.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license " ${license}")
set(HELLO_LICENSE_TEXT "${license}")
configure_file(copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT deb EXCLUDE_FROM_ALL)

# Each changelog entry is signed by whoever made that release, and keeps
# its signature whoever builds the package: a packager's build makes no
# release, so the packager is named only as the package's maintainer. The
# RPM's %changelog is written from it (rpm_changelog.cmake), with the same
# names.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/changelog changelog COPYONLY)
gzip_for_install(${CMAKE_CURRENT_BINARY_DIR}/changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT deb EXCLUDE_FROM_ALL)
# The linters' overrides, and for a port linked at a fixed address (ET_EXEC,
# its arch.cmake says why) the two findings that makes, which they take for
# a static library's copy: each build's own, for its own port.
set(fixed_address_reason "# Linked at a fixed address, ET_EXEC, with no loader and no library.\n")
set(fixed_address_finding "statically-linked-binary [usr/bin/hello]")
file(READ lintian-overrides lintian_overrides)
file(READ rpmlint.toml rpmlint_settings)
if(DEFINED HELLO_LOAD_ADDRESS)
  string(APPEND lintian_overrides "${fixed_address_reason}${fixed_address_finding}\n")
  string(REPLACE "Filters = [\n" "Filters = [
    '^hello\\.${HELLO_RPM_ARCH}: E: statically-linked-binary /usr/bin/hello$',
    '^hello\\.${HELLO_RPM_ARCH}: W: position-independent-executable-suggested /usr/bin/hello$',\n"
    rpmlint_settings "${rpmlint_settings}")
endif()
file(CONFIGURE OUTPUT lintian-overrides CONTENT "${lintian_overrides}" @ONLY)
# The Debian source package's, for every port it builds on: the fixed-address
# finding for those ports alone, by lintian's architecture qualifier.
function(port_load_address out debian)
  hello_port_field(processor ${debian} PROCESSOR)
  include(${PROJECT_SOURCE_DIR}/runtime/arch/${processor}/arch.cmake)
  set(${out} "${HELLO_LOAD_ADDRESS}" PARENT_SCOPE)
endfunction()
file(READ lintian-overrides source_overrides)
hello_ports(ports)
set(fixed "")
foreach(debian IN LISTS ports)
  port_load_address(address ${debian})
  if(NOT address STREQUAL "")
    list(APPEND fixed ${debian})
  endif()
endforeach()
if(fixed)
  list(JOIN fixed " " fixed)
  string(APPEND source_overrides "${fixed_address_reason}hello [${fixed}]: ${fixed_address_finding}\n")
endif()
file(CONFIGURE OUTPUT debian-lintian-overrides CONTENT "${source_overrides}" @ONLY)
hello_fact(debian_lintian_overrides ${CMAKE_CURRENT_BINARY_DIR}/debian-lintian-overrides)
hello_fact(copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)
file(CONFIGURE OUTPUT rpmlint.toml CONTENT "${rpmlint_settings}" @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME ${PROJECT_NAME} COMPONENT deb EXCLUDE_FROM_ALL)
