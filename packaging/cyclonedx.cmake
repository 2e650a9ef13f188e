# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# CycloneDX 1.6 documents: the software bill of materials of an artefact,
# written in the one JSON form the image's documents use (cmake/json.cmake). Each
# describes one thing, the artefact, as hello at this version: its licence,
# its supplier (upstream, whoever builds it), where it is published, its
# checksums, the commit and the source tarball it was made from, and, said
# outright, that it depends on nothing: its entry in the dependency graph
# is empty, and a composition marks that graph complete.
#
# Reads from the caller's scope: package_name, version, description,
# homepage, upstream (as Name <address>), revision (empty for none),
# tarball (the source tarball's path, or empty) and epoch.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/json.cmake)

# A JSON array of texts that are JSON already.
function(json_array out)
  list(JOIN ARGN "," members)
  set(${out} "[${members}]" PARENT_SCOPE)
endfunction()

# CycloneDX's hashes of a file, by coreutils' names for them.
function(cyclonedx_file_hashes out file)
  file(SHA256 "${file}" sha256)
  file(SHA512 "${file}" sha512)
  cyclonedx_hashes(hashes ${sha256} ${sha512})
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

# CycloneDX's hashes from a SHA-256, and a SHA-512 where there is one.
function(cyclonedx_hashes out sha256)
  set(hashes "")
  # ARGN, not ARGV2, which a caller's own would fill when there is none.
  foreach(pair "SHA-256=${sha256}" "SHA-512=${ARGN}")
    string(REGEX MATCH "^([^=]*)=(.*)$" pair "${pair}")
    if(NOT CMAKE_MATCH_2 STREQUAL "")
      json_string(algorithm "${CMAKE_MATCH_1}")
      json_string(content "${CMAKE_MATCH_2}")
      json_object(hash alg "${algorithm}" content "${content}")
      list(APPEND hashes "${hash}")
    endif()
  endforeach()
  json_array(hashes ${hashes})
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

# A component: hello at this version, as <type> (application, container,
# file...), with <bom-ref>, <hashes> and, after them, any more key-value
# pairs whose values are JSON.
function(cyclonedx_component out type bom_ref hashes)
  string(REGEX MATCH "^(.*[^ ]) *<([^>]*)>$" contact "${upstream}")
  json_string(supplier_name "${CMAKE_MATCH_1}")
  json_string(supplier_email "${CMAKE_MATCH_2}")
  json_object(contact email "${supplier_email}" name "${supplier_name}")
  json_object(supplier contact "[${contact}]" name "${supplier_name}")
  json_string(mit MIT)
  json_object(licence id "${mit}")
  json_object(licence license "${licence}")
  json_string(url "${homepage}")
  set(references "")
  foreach(reference_type distribution website)
    json_string(reference_type "${reference_type}")
    json_object(reference type "${reference_type}" url "${url}")
    list(APPEND references "${reference}")
  endforeach()
  json_array(references ${references})

  # Where it came from: the commit, and the source tarball of that commit,
  # by its checksums, unless it is that tarball.
  set(pedigree "")
  if(NOT revision STREQUAL "")
    json_string(uid "${revision}")
    json_object(commit uid "${uid}")
    list(APPEND pedigree commits "[${commit}]")
  endif()
  get_filename_component(tarball_name "${tarball}" NAME)
  if(NOT tarball STREQUAL "" AND NOT bom_ref STREQUAL tarball_name)
    cyclonedx_file_hashes(tarball_hashes "${tarball}")
    cyclonedx_source(source "${tarball_hashes}")
    list(APPEND pedigree ancestors "[${source}]")
  endif()
  if(pedigree)
    json_object(pedigree ${pedigree})
    set(pedigree pedigree "${pedigree}")
  endif()

  json_string(type "${type}")
  json_string(bom_ref "${bom_ref}")
  json_string(name "${package_name}")
  json_string(version_json "${version}")
  json_string(description_json "${description}")
  json_object(component bom-ref "${bom_ref}" description "${description_json}"
    externalReferences "${references}" hashes "${hashes}" licenses "[${licence}]"
    name "${name}" supplier "${supplier}" type "${type}" version "${version_json}"
    ${pedigree} ${ARGN})
  set(${out} "${component}" PARENT_SCOPE)
endfunction()

# The source tarball as an ancestor: a file, by its name.
function(cyclonedx_source out hashes)
  get_filename_component(name "${tarball}" NAME)
  json_string(name "${name}")
  json_string(type file)
  json_string(version_json "${version}")
  json_object(source hashes "${hashes}" name "${name}" type "${type}" version "${version_json}")
  set(${out} "${source}" PARENT_SCOPE)
endfunction()

# The document describing <component>, whose bom-refs, its own and those of
# the components inside it, are the rest of the arguments: each is given
# an empty entry in the dependency graph. Its serial number is a name-based
# UUID (version 5) of the rest of the document, so that the same artefact
# gets the same number, and any other another.
function(cyclonedx_document out component)
  set(refs "")
  set(entries "")
  foreach(ref IN LISTS ARGN)
    json_string(ref "${ref}")
    list(APPEND refs "${ref}")
    json_object(entry dependsOn "[]" ref "${ref}")
    list(APPEND entries "${entry}")
  endforeach()
  json_array(refs ${refs})
  json_array(entries ${entries})
  json_string(complete complete)
  json_object(composition aggregate "${complete}" assemblies "${refs}" dependencies "${refs}")

  string(TIMESTAMP timestamp "%Y-%m-%dT%H:%M:%SZ" UTC)
  json_string(timestamp "${timestamp}")
  json_string(build build)
  json_object(lifecycle phase "${build}")
  json_object(metadata component "${component}" lifecycles "[${lifecycle}]"
    timestamp "${timestamp}")
  set(pairs
    "$schema" "\"http://cyclonedx.org/schema/bom-1.6.schema.json\""
    bomFormat "\"CycloneDX\"" compositions "[${composition}]" dependencies "${entries}"
    metadata "${metadata}" specVersion "\"1.6\"" version 1)
  json_object(unnumbered ${pairs})
  # RFC 4122's namespace for URLs, the form the number is written in.
  string(UUID serial NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "${unnumbered}" TYPE SHA1)
  json_object(document ${pairs} serialNumber "\"urn:uuid:${serial}\"")
  set(${out} "${document}" PARENT_SCOPE)
endfunction()
