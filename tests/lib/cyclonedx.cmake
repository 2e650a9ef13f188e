# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by the tests that read bills of materials: what an artefact's
# CycloneDX document must say of it, checked against coreutils' checksums of
# the files and git's HEAD, and the documents validated against CycloneDX's
# published JSON schema by the CycloneDX project's library
# (tests/cyclonedx/validate.js drives it). The caller includes
# run_within.cmake and failures.cmake (fail()).

# The commit the artefacts must name: the one the build was told, else,
# where the source directory is a checkout's top (it holds .git), its HEAD,
# else, in an unpacked tarball (it holds MANIFEST), the one the tarball
# records it was made from (whether that is the right one, the version and
# package tests see where git is at hand), else none.
function(expected_revision out source revision)
  if(revision STREQUAL "" AND EXISTS "${source}/.git")
    execute_process(COMMAND git -C "${source}" rev-parse HEAD
      OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "git rev-parse HEAD in ${source}: ${status}")
    endif()
  elseif(revision STREQUAL "" AND EXISTS "${source}/MANIFEST")
    file(STRINGS "${source}/cmake/tarball-version.cmake" line REGEX "^set\\(hello_revision ")
    string(REGEX REPLACE "^set\\(hello_revision \"([0-9a-f]*)\"\\)$" "\\1" revision "${line}")
  endif()
  set(${out} "${revision}" PARENT_SCOPE)
endfunction()

# A file's checksum by coreutils' <tool> (sha256sum, sha512sum).
function(coreutils_sum out tool file)
  run_within(${tool_limit} ${tool} COMMAND ${tool} -- "${file}" OUTPUT_VARIABLE line RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT line MATCHES "^([0-9a-f]+) ")
    message(FATAL_ERROR "${tool} ${file}: ${status}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# A JSON member, or empty where there is none.
function(json_member out json)
  string(JSON value ERROR_VARIABLE none GET "${json}" ${ARGN})
  if(value MATCHES "-NOTFOUND$")
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The CycloneDX hashes (a JSON array) as alg=content items.
function(cyclonedx_hash_list out hashes)
  set(items "")
  string(JSON count ERROR_VARIABLE none LENGTH "${hashes}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON alg GET "${hashes}" ${i} alg)
      string(JSON content GET "${hashes}" ${i} content)
      list(APPEND items "${alg}=${content}")
    endforeach()
  endif()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# What <document> must say of the thing it describes, named <what> in
# failures: hello at <version>, MIT, from <upstream> (Name <address>),
# published at <homepage>, made from <revision> (none if empty) and from the
# source tarball <tarball> (unless empty), depending on nothing; and the
# component's hashes must be <hashes>, as alg=content items.
function(check_cyclonedx what document version upstream homepage revision tarball hashes)
  json_member(format "${document}" bomFormat)
  json_member(spec_version "${document}" specVersion)
  if(NOT "${format} ${spec_version}" STREQUAL "CycloneDX 1.6")
    fail("${what}: '${format} ${spec_version}', not a CycloneDX 1.6 document")
    return()
  endif()
  json_member(serial "${document}" serialNumber)
  # CMake's expressions count no repetitions: x{n} is written out.
  set(x "[0-9a-f]")
  if(NOT serial MATCHES "^urn:uuid:${x}${x}${x}${x}${x}${x}${x}${x}-${x}${x}${x}${x}-5${x}${x}${x}-[89ab]${x}${x}${x}-${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}${x}$")
    fail("${what}: the serial number '${serial}' is no name-based (version 5) UUID")
  endif()
  json_member(component "${document}" metadata component)
  json_member(name "${component}" name)
  json_member(component_version "${component}" version)
  json_member(licence "${component}" licenses 0 license id)
  if(NOT "${name} ${component_version} ${licence}" STREQUAL "hello ${version} MIT")
    fail("${what}: describes '${name} ${component_version}', licence '${licence}', not hello ${version}, MIT")
  endif()
  json_member(supplier "${component}" supplier name)
  json_member(email "${component}" supplier contact 0 email)
  if(NOT "${supplier} <${email}>" STREQUAL upstream)
    fail("${what}: the supplier is '${supplier} <${email}>', not '${upstream}'")
  endif()
  json_member(references "${component}" externalReferences)
  string(JSON count ERROR_VARIABLE none LENGTH "${references}")
  set(download "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON type GET "${references}" ${i} type)
      if(type STREQUAL "distribution")
        string(JSON download GET "${references}" ${i} url)
      endif()
    endforeach()
  endif()
  if(NOT download STREQUAL homepage)
    fail("${what}: its download location is '${download}', not '${homepage}'")
  endif()

  json_member(component_hashes "${component}" hashes)
  cyclonedx_hash_list(component_hashes "${component_hashes}")
  if(NOT component_hashes STREQUAL hashes)
    fail("${what}: its checksums are ${component_hashes}, not the artefact's: ${hashes}")
  endif()

  json_member(commit "${component}" pedigree commits 0 uid)
  if(NOT commit STREQUAL revision)
    fail("${what}: made from commit '${commit}', not '${revision}'")
  endif()
  if(NOT tarball STREQUAL "")
    coreutils_sum(tarball_sha256 sha256sum "${tarball}")
    json_member(ancestor "${component}" pedigree ancestors 0 hashes)
    cyclonedx_hash_list(ancestor "${ancestor}")
    list(FILTER ancestor INCLUDE REGEX "^SHA-256=")
    if(NOT ancestor STREQUAL "SHA-256=${tarball_sha256}")
      fail("${what}: its source's checksum is '${ancestor}', not the tarball's, ${tarball_sha256}")
    endif()
  endif()

  # Depends on nothing, said outright: the component has an entry in the
  # graph, and no entry has anything in it.
  json_member(ref "${component}" bom-ref)
  json_member(graph "${document}" dependencies)
  string(JSON count ERROR_VARIABLE none LENGTH "${graph}")
  set(listed FALSE)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON entry_ref GET "${graph}" ${i} ref)
      string(JSON depends_type ERROR_VARIABLE none TYPE "${graph}" ${i} dependsOn)
      string(JSON depends ERROR_VARIABLE none LENGTH "${graph}" ${i} dependsOn)
      if(NOT depends_type STREQUAL "ARRAY" OR NOT depends EQUAL 0)
        fail("${what}: ${entry_ref} depends on something: ${graph}")
      endif()
      if(entry_ref STREQUAL ref)
        set(listed TRUE)
      endif()
    endforeach()
  endif()
  if(NOT listed)
    fail("${what}: ${ref} has no entry in the dependency graph: '${graph}'")
  endif()
endfunction()

# An artefact's bill of materials, <artefact>.cdx.json, against the file.
function(check_artefact_sbom artefact version upstream homepage revision tarball)
  get_filename_component(name "${artefact}" NAME)
  if(NOT EXISTS "${artefact}.cdx.json")
    fail("${name} has no bill of materials beside it")
    return()
  endif()
  file(READ "${artefact}.cdx.json" document)
  coreutils_sum(sha256 sha256sum "${artefact}")
  coreutils_sum(sha512 sha512sum "${artefact}")
  if(artefact STREQUAL tarball)
    set(tarball "")
  endif()
  check_cyclonedx("${name}.cdx.json" "${document}" "${version}" "${upstream}" "${homepage}"
    "${revision}" "${tarball}" "SHA-256=${sha256};SHA-512=${sha512}")
endfunction()

# The validator, installed with npm at the versions tests/cyclonedx pins
# (package-lock.json, with each package's checksum), into <dir>, once; sets
# <out> to the command that validates files, or to empty and <reason> to why
# it cannot be had.
function(cyclonedx_validator out reason source dir)
  set(${out} "" PARENT_SCOPE)
  find_program(node node NO_CACHE)
  find_program(npm npm NO_CACHE)
  if(NOT node OR NOT npm)
    set(${reason} "node or npm is not installed, so no bill of materials is validated against CycloneDX's schema: apt-get install nodejs npm" PARENT_SCOPE)
    return()
  endif()
  set(pinned "${source}/tests/cyclonedx")
  file(SHA256 "${pinned}/package-lock.json" lock)
  if(NOT EXISTS "${dir}/installed" OR NOT EXISTS "${dir}/node_modules")
    set(installed "")
  else()
    file(READ "${dir}/installed" installed)
  endif()
  if(NOT installed STREQUAL lock)
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${pinned}/package.json" "${pinned}/package-lock.json" DESTINATION "${dir}")
    # Nothing it installs runs a script, and nothing is sent about it.
    run_within(300 "npm ci" COMMAND "${npm}" ci --ignore-scripts --no-audit --no-fund --no-update-notifier
        --prefix "${dir}" WORKING_DIRECTORY "${dir}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      string(REGEX REPLACE "\n.*" "" first "${errors}")
      set(${reason} "npm ci could not install the CycloneDX validator (no registry within reach?): ${first}" PARENT_SCOPE)
      return()
    endif()
    file(WRITE "${dir}/installed" "${lock}")
  endif()
  file(COPY "${pinned}/validate.js" DESTINATION "${dir}")
  set(${out} "${node}" "${dir}/validate.js" PARENT_SCOPE)
endfunction()

# The files, each against the schema of its CycloneDX version.
function(validate_cyclonedx validator)
  run_within(${tool_limit} "the CycloneDX validator" COMMAND ${validator} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    fail("CycloneDX's schema rejects a bill of materials (status ${status}):\n${output}${errors}")
  endif()
endfunction()
