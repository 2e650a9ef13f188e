# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by oci.cmake: the attestations of each platform's image, stored
# as BuildKit stores them, so that the tools that read those read these.
# For each image, one more manifest in the index, with platform
# unknown/unknown (which no runtime picks) and the annotations
# vnd.docker.reference.type "attestation-manifest" and
# vnd.docker.reference.digest, the digest of the image it describes. Its
# layers are in-toto statements (application/vnd.in-toto+json, each
# annotated with its in-toto.io/predicate-type) whose subject is that
# image's manifest:
#   - a CycloneDX 1.6 bill of materials of the image (cyclonedx.cmake): the
#     image, by its manifest's digest, holding /hello, by its checksums;
#   - a SLSA provenance v1 statement: the builder (HELLO_BUILDER_ID), the
#     command and settings that built it, and the commit and the source
#     tarball it was built from.
# The image manifests themselves are left as they are: an image weighs what
# it did, and its digest is the same with or without them.

# attest(<platform> <image manifest digest> <executable>) stores the
# platform's statements and attestation manifest as blobs and appends the
# manifest's descriptor to `attestations`.
function(attest platform image_digest executable)
  set(tarball "")
  if(EXISTS "${tarball_record}")
    file(STRINGS "${tarball_record}" tarball_name LIMIT_COUNT 1)
    if(EXISTS "${build_dir}/${tarball_name}")
      set(tarball "${build_dir}/${tarball_name}")
    endif()
  endif()
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../cyclonedx.cmake)

  # The subject, as BuildKit names an image's: a package URL with its
  # platform, and the manifest's digest.
  string(REPLACE "sha256:" "" image_sha256 "${image_digest}")
  string(REPLACE "/" "%2F" encoded "linux/${platform}")
  set(subject_name "pkg:docker/${package_name}@${version}?platform=${encoded}")
  json_string(subject_name_json "${subject_name}")
  json_string(sha256_json "${image_sha256}")
  json_object(subject_digest sha256 "${sha256_json}")
  json_object(subject digest "${subject_digest}" name "${subject_name_json}")

  # The bill of materials: the image, holding the program.
  cyclonedx_file_hashes(executable_hashes "${executable}")
  cyclonedx_component(program application "${subject_name}#/hello" "${executable_hashes}")
  cyclonedx_hashes(image_hashes ${image_sha256})
  cyclonedx_component(image container "${subject_name}" "${image_hashes}" components "[${program}]")
  cyclonedx_document(bom "${image}" "${subject_name}" "${subject_name}#/hello")
  set(cyclonedx_type "https://cyclonedx.org/bom")
  in_toto_statement(sbom_statement "${subject}" "${cyclonedx_type}" "${bom}")

  # The provenance.
  json_string(builder "${builder_id}")
  json_object(builder id "${builder}")
  json_object(run_details builder "${builder}")
  json_string(command "cmake --build . --target image")
  json_string(build_type_json "${build_type}")
  list(JOIN architectures "," architectures)
  json_string(architectures_json "${image_architectures}")
  json_object(configuration CMAKE_BUILD_TYPE "${build_type_json}"
    HELLO_IMAGE_ARCHITECTURES "${architectures_json}")
  json_string(platform_json "linux/${platform}")
  set(dependencies "")
  set(source_pair "")
  if(NOT revision STREQUAL "")
    json_string(commit "${revision}")
    json_object(commit_digest gitCommit "${commit}")
    json_string(source_name "${package_name}")
    json_object(source digest "${commit_digest}" name "${source_name}")
    list(APPEND dependencies "${source}")
    set(source_pair source "${source}")
  endif()
  if(NOT tarball STREQUAL "")
    file(SHA256 "${tarball}" tarball_sha256)
    json_string(tarball_sha256 "${tarball_sha256}")
    json_object(tarball_digest sha256 "${tarball_sha256}")
    json_string(tarball_name_json "${tarball_name}")
    json_object(tarball_json digest "${tarball_digest}" name "${tarball_name_json}")
    list(APPEND dependencies "${tarball_json}")
  endif()
  json_array(dependencies ${dependencies})
  json_object(external command "${command}" configuration "${configuration}"
    platform "${platform_json}" ${source_pair})
  json_string(epoch_json "${epoch}")
  json_object(internal SOURCE_DATE_EPOCH "${epoch_json}")
  json_string(provenance_build_type "${homepage}provenance/image/v1")
  json_object(definition buildType "${provenance_build_type}" externalParameters "${external}"
    internalParameters "${internal}" resolvedDependencies "${dependencies}")
  json_object(provenance buildDefinition "${definition}" runDetails "${run_details}")
  set(slsa_type "https://slsa.dev/provenance/v1")
  in_toto_statement(provenance_statement "${subject}" "${slsa_type}" "${provenance}")

  # The attestation manifest: a config only for the tools that want one,
  # and a layer for each statement.
  set(layers "")
  set(diff_ids "")
  foreach(kind sbom provenance)
    add_json_blob(statement "${${kind}_statement}")
    if(kind STREQUAL sbom)
      json_string(predicate_type "${cyclonedx_type}")
    else()
      json_string(predicate_type "${slsa_type}")
    endif()
    json_object(layer_annotations in-toto.io/predicate-type "${predicate_type}")
    descriptor(layer application/vnd.in-toto+json ${statement_digest} ${statement_size}
      annotations "${layer_annotations}")
    list(APPEND layers "${layer}")
    json_string(diff_id "${statement_digest}")
    list(APPEND diff_ids "${diff_id}")
  endforeach()
  json_array(layers ${layers})
  json_array(diff_ids ${diff_ids})
  json_string(unknown unknown)
  json_string(layers_type layers)
  json_object(rootfs diff_ids "${diff_ids}" type "${layers_type}")
  json_object(config architecture "${unknown}" os "${unknown}" rootfs "${rootfs}")
  add_json_blob(config "${config}")
  descriptor(config_descriptor application/vnd.oci.image.config.v1+json ${config_digest} ${config_size})
  json_object(manifest config "${config_descriptor}" layers "${layers}"
    mediaType "\"application/vnd.oci.image.manifest.v1+json\"" schemaVersion 2)
  add_json_blob(manifest "${manifest}")

  json_string(reference_digest "${image_digest}")
  json_string(reference_type "attestation-manifest")
  json_object(annotations vnd.docker.reference.digest "${reference_digest}"
    vnd.docker.reference.type "${reference_type}")
  json_object(platform_unknown architecture "${unknown}" os "${unknown}")
  descriptor(attestation application/vnd.oci.image.manifest.v1+json ${manifest_digest} ${manifest_size}
    annotations "${annotations}" platform "${platform_unknown}")
  set(attestations ${attestations} "${attestation}" PARENT_SCOPE)
endfunction()

# An in-toto statement (https://in-toto.io/Statement/v1) of <predicate>,
# JSON, of type <predicate type>, about <subject>, a resource descriptor.
function(in_toto_statement out subject predicate_type predicate)
  json_string(type "${predicate_type}")
  json_object(statement _type "\"https://in-toto.io/Statement/v1\"" predicate "${predicate}"
    predicateType "${type}" subject "[${subject}]")
  set(${out} "${statement}" PARENT_SCOPE)
endfunction()
