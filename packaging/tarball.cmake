# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Makes the source tarball, <name>-<version>.tar.gz, with git archive.
#   cmake -DFACTS=<build>/build-facts.cmake -DOUT=<dir> -P tarball.cmake
#
# It holds exactly the source and nothing of any build, wherever the build
# directory is and whatever it is called:
#   - in a git checkout, the files git tracks, as they are in the checkout.
#     Where they differ from the last commit the tarball is
#     <name>-<version>-dirty.tar.gz instead, so that no tarball by the
#     release's name ever holds anything but a commit;
#   - in an unpacked tarball, the files its MANIFEST lists.
# MANIFEST, which lists every file in the tarball, itself among them, goes
# in too, in its place among them, and so do cmake/tarball-version.cmake,
# the version the tarball is made as, which an unpacked tarball has no git
# to work out, and hello.spec, the spec rpmbuild builds the tarball by. git archive is given a commit of those files made here, by a fixed
# author at SOURCE_DATE_EPOCH and with no parent, so that its times are that
# time and its pax header names a commit that depends on nothing but the
# files: an unpacked tarball, packed again, gives itself, byte for byte.
# That commit is kept in a scratch object store; the checkout's own
# repository is only read.
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)
# The commit it is made from, which the bills of materials and the image of
# a build of the unpacked tarball name as a build of the checkout would;
# found before git's environment below is set to the scratch repository.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/revision.cmake)

set(name "${package_name}-${version}")
set(work "${OUT}/.tarball-work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(ENV{GIT_INDEX_FILE} "${work}/index")

function(git out)
  execute_process(COMMAND "${git}" ${ARGN} WORKING_DIRECTORY "${source_dir}"
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "source tarball: git ${command}: ${status}\n${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(EXISTS "${source_dir}/MANIFEST")
  # A repository of its own, holding the files MANIFEST lists.
  set(ENV{GIT_DIR} "${work}/git")
  set(ENV{GIT_WORK_TREE} "${source_dir}")
  git(ignored init --quiet)
  set(ENV{GIT_OBJECT_DIRECTORY} "${work}/git/objects")
  file(STRINGS "${source_dir}/MANIFEST" files)
  list(REMOVE_ITEM files MANIFEST)
  git(ignored add --force -- ${files})
else()
  # The checkout's tracked files with the checkout's edits, in an index of
  # their own, so that the checkout's index is left as it was.
  git(top rev-parse --show-toplevel)
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${source_dir}" source_real)
  if(NOT top STREQUAL source_real)
    message(FATAL_ERROR "source tarball: ${source_dir} is neither the top of a git checkout nor "
      "an unpacked source tarball (no MANIFEST), so its files cannot be told from anything else")
  endif()
  git(objects rev-parse --path-format=absolute --git-path objects)
  file(MAKE_DIRECTORY "${work}/objects")
  set(ENV{GIT_OBJECT_DIRECTORY} "${work}/objects")
  set(ENV{GIT_ALTERNATE_OBJECT_DIRECTORIES} "${objects}")
  git(ignored read-tree HEAD)
  git(ignored add --update)
  git(tree write-tree)
  git(head_tree rev-parse "HEAD^{tree}")
  if(NOT tree STREQUAL head_tree)
    git(changes status --short --untracked-files=no)
    string(APPEND name "-dirty")
    message(WARNING "source tarball: the tracked files differ from the last commit, so the "
      "tarball is ${name}.tar.gz, with these edits in it; commit them for ${package_name}-"
      "${version}.tar.gz:\n${changes}")
  endif()
endif()
file(WRITE "${work}/tarball-version.cmake" "# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Written by packaging/tarball.cmake: the version this source tarball was
# made as, which cmake/version.cmake reads where there is no git, and the
# commit it was made from (empty for none), which cmake/revision.cmake reads.
set(hello_version \"${version}\")
set(hello_revision \"${revision}\")
")
git(blob hash-object -w --path=cmake/tarball-version.cmake "${work}/tarball-version.cmake")
git(ignored update-index --add --cacheinfo 100644,${blob},cmake/tarball-version.cmake)
# The spec rpmbuild -ta and the source RPM build from, hello.spec at the
# top, naming the tarball's top directory.
if(DEFINED source_spec)
  file(READ "${source_spec}" spec_text)
  string(REPLACE "@HELLO_TARBALL_TOP@" "${name}" spec_text "${spec_text}")
  file(WRITE "${work}/${package_name}.spec" "${spec_text}")
  git(blob hash-object -w --path=${package_name}.spec "${work}/${package_name}.spec")
  git(ignored update-index --add --cacheinfo 100644,${blob},${package_name}.spec)
endif()
git(tree write-tree)
git(files -c core.quotepath=off ls-tree -r --name-only ${tree})
string(REPLACE "\n" ";" files "${files}")
list(APPEND files MANIFEST)
list(SORT files)
list(JOIN files "\n" manifest)
file(WRITE "${work}/MANIFEST" "${manifest}\n")
# MANIFEST joins the tree, so that git archive sorts it among the others.
git(blob hash-object -w --path=MANIFEST "${work}/MANIFEST")
git(ignored update-index --add --cacheinfo 100644,${blob},MANIFEST)
git(tree write-tree)

set(ENV{GIT_AUTHOR_NAME} "${package_name}")
set(ENV{GIT_AUTHOR_EMAIL} "${package_name}")
set(ENV{GIT_AUTHOR_DATE} "@${epoch} +0000")
set(ENV{GIT_COMMITTER_NAME} "${package_name}")
set(ENV{GIT_COMMITTER_EMAIL} "${package_name}")
set(ENV{GIT_COMMITTER_DATE} "@${epoch} +0000")
execute_process(COMMAND "${git}" commit-tree -m "${name}" ${tree} WORKING_DIRECTORY "${source_dir}"
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "source tarball: git commit-tree: ${status}")
endif()

# Modes 0644 and 0755 whatever git's tar.umask; gzip at its most, with no
# name or time.
set(tarball "${OUT}/${name}.tar.gz")
git(ignored -c tar.umask=0022 archive --format=tar.gz -9 --prefix=${name}/
  --output=${tarball} ${commit})
file(REMOVE_RECURSE "${work}")
# Which of the two names it has, for the bills of materials (sbom.cmake).
file(WRITE "${OUT}/.source-tarball" "${name}.tar.gz\n")
