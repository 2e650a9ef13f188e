# SPDX-License-Identifier: MIT
# Run by cpack after its DEB generator, before the package is copied out:
# dpkg-deb assembles the package again from what CPack put in it.
#
# CPack's DEB generator writes the .deb's ar members with the mode the
# umask gives them (0664 under umask 002, 0644 under 022), and counts each
# directory's own size into Installed-Size, which is 4096 on ext4 and a few
# bytes on tmpfs. dpkg-deb gives its members a fixed mode and sorts the
# data; Installed-Size is counted here as dpkg-gencontrol counts it
# (deb-substvars(5)): each file's size in KiB, rounded up, and 1 for each
# directory. The files' modes are made 0644, or 0755 for a directory or an
# executable, whatever the umask was when they were unpacked; their times are
# SOURCE_DATE_EPOCH already, and dpkg-deb clamps to it.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/dpkg-deb-root")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND "${CPACK_HELLO_DPKG_DEB}" --raw-extract "${deb}" "${root}"
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --raw-extract ${deb}: ${status}\n${err}")
  endif()
  execute_process(COMMAND chmod -R u=rwX,go=rX "${root}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "chmod -R in ${root}: ${status}")
  endif()

  file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_DIRECTORY "${root}/${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${root}/${entry}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  file(READ "${root}/DEBIAN/control" control)
  string(REGEX REPLACE "Installed-Size: [0-9]+\n*" "Installed-Size: ${kib}\n" control "${control}")
  file(WRITE "${root}/DEBIAN/control" "${control}")

  execute_process(COMMAND "${CPACK_HELLO_DPKG_DEB}" --root-owner-group -Zxz --threads-max=1
      --build "${root}" "${deb}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "dpkg-deb --build ${deb}: ${status}\n${err}")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()
