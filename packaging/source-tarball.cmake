# SPDX-License-Identifier: MIT
# Run by cpack after the first package it makes: the source tarball,
# hello-<version>.tar.gz, beside the packages.
#
# It holds exactly the source and nothing of any build, wherever the build
# directory is and whatever it is called:
#   - in a git checkout, the files git tracks. A checkout whose tracked files
#     differ from the last commit gives hello-<version>-dirty.tar.gz instead,
#     with those edits in it, so that no tarball by the release's name ever
#     holds anything but a commit;
#   - in an unpacked tarball, the files its MANIFEST lists.
# MANIFEST, which lists every file in the tarball, itself among them, goes in
# too. Members are sorted, under one top directory hello-<version>/ whose
# entry comes first; owner and group are root (0), modes 0644 or 0755, every
# time SOURCE_DATE_EPOCH; gzip records no name or time. Unpacked and packed
# again, a tarball gives itself, byte for byte.
set(src "${CPACK_HELLO_SOURCE_DIR}")
set(name "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}")

function(fail text)
  message(FATAL_ERROR "source tarball: ${text}")
endfunction()

if(EXISTS "${src}/MANIFEST")
  file(STRINGS "${src}/MANIFEST" files)
  list(REMOVE_ITEM files MANIFEST)
else()
  execute_process(COMMAND git -C "${src}" -c core.quotepath=off ls-files --cached
    OUTPUT_VARIABLE tracked RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("${src} is neither a git checkout nor an unpacked source tarball (no MANIFEST), \
so its source files cannot be told from anything else there\n${err}")
  endif()
  execute_process(COMMAND git -C "${src}" -c core.quotepath=off ls-files --deleted
    OUTPUT_VARIABLE deleted)
  execute_process(COMMAND git -C "${src}" status --short --untracked-files=no
    OUTPUT_VARIABLE changes)
  string(REPLACE "\n" ";" files "${tracked}")
  string(REPLACE "\n" ";" deleted "${deleted}")
  if(deleted)
    list(REMOVE_ITEM files ${deleted})
  endif()
  if(NOT changes STREQUAL "")
    string(APPEND name "-dirty")
    message(WARNING "source tarball: the tracked files differ from the last commit, so the "
      "tarball is ${name}.tar.gz, with these edits in it; commit them for ${CPACK_PACKAGE_NAME}-"
      "${CPACK_PACKAGE_VERSION}.tar.gz:\n${changes}")
  endif()
endif()
list(REMOVE_ITEM files "")
foreach(file IN LISTS files)
  if(file MATCHES "^\"|(^|/)\\.\\.?(/|$)|^/")
    fail("'${file}' is not a plain relative path")
  elseif(NOT EXISTS "${src}/${file}" OR IS_DIRECTORY "${src}/${file}")
    fail("${src}/${file} is not there to pack")
  endif()
endforeach()
list(APPEND files MANIFEST)
list(SORT files)

# A copy of just those files, so that the archive of it holds nothing else.
set(stage "${CPACK_TOPLEVEL_DIRECTORY}/source-tarball")
file(REMOVE_RECURSE "${stage}")
foreach(file IN LISTS files)
  if(NOT file STREQUAL "MANIFEST")
    get_filename_component(dir "${stage}/${name}/${file}" DIRECTORY)
    file(COPY "${src}/${file}" DESTINATION "${dir}")
  endif()
endforeach()
list(JOIN files "\n" manifest)
file(WRITE "${stage}/${name}/MANIFEST" "${manifest}\n")

execute_process(COMMAND tar --version OUTPUT_VARIABLE version ERROR_QUIET)
if(NOT version MATCHES "GNU tar")
  fail("GNU tar is needed for its --sort, --owner and --mtime: apt-get install tar")
endif()
set(tarball "${CPACK_PACKAGE_DIRECTORY}/${name}.tar.gz")
execute_process(
  COMMAND tar --create --file=- --format=ustar --sort=name --owner=root:0 --group=root:0
          --mode=u=rwX,go=rX --mtime=@$ENV{SOURCE_DATE_EPOCH} --directory=${stage} ${name}
  COMMAND gzip -9 --no-name
  OUTPUT_FILE "${tarball}.new" RESULTS_VARIABLE status ERROR_VARIABLE err)
if(NOT status STREQUAL "0;0" OR NOT err STREQUAL "")
  string(REPLACE ";" ", " status "${status}")
  fail("tar | gzip: ${status}\n${err}")
endif()
file(RENAME "${tarball}.new" "${tarball}")
file(REMOVE_RECURSE "${stage}")
message(STATUS "source tarball: ${tarball} generated")
