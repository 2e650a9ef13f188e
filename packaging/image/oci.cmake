# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Writes the OCI image layout and its tar archive, from the build's facts,
# among them those packaging/image/CMakeLists.txt records:
#   cmake -DFACTS=<build>/build-facts.cmake -P oci.cmake
#
# The same inputs give the same bytes, wherever and whenever they are built:
# every time stamp is SOURCE_DATE_EPOCH, every owner is 0, archive members
# are sorted by name with fixed modes, zopfli's gzip stores no name and no
# time, and every JSON document is written in one form: keys sorted, no
# white space.
# The layout's index.json names a single image index, which lists one image
# per architecture: a tool that resolves index.json then picks the platform
# it was asked for from that index.
cmake_minimum_required(VERSION 3.25)
include(${FACTS})

# The time of every stamp, as the packages take it.
include(${CMAKE_CURRENT_LIST_DIR}/../source_date_epoch.cmake)
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)

# The commit, or none: revision.cmake says how it is found.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/revision.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/json.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/attestation.cmake)

set(layout "${image_work}/layout")
set(blobs "${layout}/blobs/sha256")
file(REMOVE_RECURSE "${image_work}")
file(MAKE_DIRECTORY "${blobs}")

# Stores a file as a blob; sets <prefix>_digest and <prefix>_size.
function(add_blob prefix file)
  file(SHA256 "${file}" digest)
  file(SIZE "${file}" size)
  file(RENAME "${file}" "${blobs}/${digest}")
  set(${prefix}_digest "sha256:${digest}" PARENT_SCOPE)
  set(${prefix}_size ${size} PARENT_SCOPE)
endfunction()

function(add_json_blob prefix text)
  file(WRITE "${image_work}/blob" "${text}")
  add_blob(blob "${image_work}/blob")
  set(${prefix}_digest ${blob_digest} PARENT_SCOPE)
  set(${prefix}_size ${blob_size} PARENT_SCOPE)
endfunction()

# A descriptor: media type, digest and size, and any more pairs.
function(descriptor out media_type digest size)
  json_string(media_type "${media_type}")
  json_string(digest "${digest}")
  json_object(object mediaType "${media_type}" digest "${digest}" size "${size}" ${ARGN})
  set(${out} "${object}" PARENT_SCOPE)
endfunction()

# Runs a tool, and stops with its standard error if it fails.
function(run_tool)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${err}")
  endif()
endfunction()

# GNU tar's options for an archive whose bytes depend on nothing but the
# files' names and contents. It ends where its last member and the two
# zero blocks of the end do: the default record of 20 blocks pads a layer of
# one small file with some 8 KiB of zeros, which cost its compressed form
# some 30 bytes and which no reader needs, a record being a tape drive's
# unit.
set(tar_create ${tar} --create --format=ustar --sort=name --owner=0 --group=0
  --numeric-owner --mtime=@${epoch} --blocking-factor=1)

# Each value is made JSON before it joins a list, so that a ";" in it (which
# JSON text never holds raw once escaped) cannot split the list.
set(annotation_json "")
function(annotate key value)
  json_string(value "${value}")
  set(annotation_json ${annotation_json} "${key}" "${value}" PARENT_SCOPE)
endfunction()
annotate(org.opencontainers.image.created "${created}")
annotate(org.opencontainers.image.description "${project_description}")
annotate(org.opencontainers.image.licenses "${licenses}")
annotate(org.opencontainers.image.title "${package_name}")
annotate(org.opencontainers.image.version "${version}")
if(NOT revision STREQUAL "")
  annotate(org.opencontainers.image.revision "${revision}")
endif()
json_object(annotations ${annotation_json})

json_string(created_json "${created}")
json_string(linux "linux")

list(REMOVE_DUPLICATES platforms)
list(SORT platforms)
set(manifests "")
set(attestations "")
set(sizes "")
foreach(platform IN LISTS image_platforms)
  string(REPLACE "/" ";" parts "${platform}")
  list(GET parts 0 architecture)
  json_string(architecture_json "${architecture}")
  set(variant_pair "")
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 variant)
    json_string(variant_json "${variant}")
    set(variant_pair variant "${variant_json}")
  endif()

  # The layer: the executable alone, at /hello, owned by 0 and mode 0755.
  string(REPLACE "/" "-" stage_name "${platform}")
  set(stage "${image_work}/stage-${stage_name}")
  file(MAKE_DIRECTORY "${stage}")
  if(NOT EXISTS "${executable_${platform}}")
    message(FATAL_ERROR "oci: ${platform}'s executable, ${executable_${platform}}, has not been built")
  endif()
  file(COPY_FILE "${executable_${platform}}" "${stage}/hello")
  run_tool(${tar_create} --mode=0755 --file=${image_work}/layer.tar -C ${stage} hello)
  file(SHA256 "${image_work}/layer.tar" diff_id)
  run_tool(${zopfli} --gzip "${image_work}/layer.tar")
  file(REMOVE "${image_work}/layer.tar")
  add_blob(layer "${image_work}/layer.tar.gz")

  json_string(diff_id_json "sha256:${diff_id}")
  json_string(entrypoint "/hello")
  json_string(user "65534:65534")
  json_string(layers "layers")
  json_object(run_config Entrypoint "[${entrypoint}]" User "${user}")
  json_object(rootfs diff_ids "[${diff_id_json}]" type "${layers}")
  json_object(config_json architecture "${architecture_json}" config "${run_config}"
    created "${created_json}" os "${linux}" rootfs "${rootfs}" ${variant_pair})
  add_json_blob(config "${config_json}")

  descriptor(config_descriptor application/vnd.oci.image.config.v1+json
    ${config_digest} ${config_size})
  descriptor(layer_descriptor application/vnd.oci.image.layer.v1.tar+gzip
    ${layer_digest} ${layer_size})
  # The annotations are the index's alone: the name resolves to the index,
  # where clients and registries read them, and a copy in each manifest,
  # the same words again, would be a sixth of an image's bytes.
  json_object(manifest_json config "${config_descriptor}"
    layers "[${layer_descriptor}]"
    mediaType "\"application/vnd.oci.image.manifest.v1+json\"" schemaVersion 2)
  add_json_blob(manifest "${manifest_json}")

  json_object(platform_json architecture "${architecture_json}" os "${linux}" ${variant_pair})
  descriptor(manifest_descriptor application/vnd.oci.image.manifest.v1+json
    ${manifest_digest} ${manifest_size} platform "${platform_json}")
  list(APPEND manifests "${manifest_descriptor}")
  attest("${platform}" ${manifest_digest} "${executable_${platform}}")

  math(EXPR total "${manifest_size} + ${config_size} + ${layer_size}")
  string(APPEND sizes "  ${platform}: manifest ${manifest_size} B + config ${config_size} B"
    " + layer ${layer_size} B = ${total} B\n")
endforeach()

# The attestations after the images, as BuildKit lists them.
list(APPEND manifests ${attestations})
list(JOIN manifests "," manifests)
json_object(index_json annotations "${annotations}" manifests "[${manifests}]"
  mediaType "\"application/vnd.oci.image.index.v1+json\"" schemaVersion 2)
add_json_blob(index "${index_json}")

# The name podman load gives the image, and the one skopeo's
# oci-archive:<file>:<name> picks it by: the version as a tag may spell it.
json_string(name_json "${package_name}:${image_tag}")
json_object(ref org.opencontainers.image.ref.name "${name_json}")
descriptor(index_descriptor application/vnd.oci.image.index.v1+json
  ${index_digest} ${index_size} annotations "${ref}")
json_object(top manifests "[${index_descriptor}]"
  mediaType "\"application/vnd.oci.image.index.v1+json\"" schemaVersion 2)
file(WRITE "${layout}/index.json" "${top}")
file(WRITE "${layout}/oci-layout" "{\"imageLayoutVersion\":\"1.0.0\"}")

# Directories 0755 and files 0644, whatever the umask.
run_tool(${tar_create} --mode=a=rX,u+w --file=${image_work}/archive.tar -C ${layout}
  blobs index.json oci-layout)
file(COPY_FILE "${image_work}/archive.tar" "${image_archive}" ONLY_IF_DIFFERENT)
file(REMOVE "${image_work}/archive.tar")

get_filename_component(name "${image_archive}" NAME)
file(SIZE "${image_archive}" archive_size)
message("${name}: ${archive_size} B, image index ${index_digest}\n"
  "Bytes per architecture, manifest + config + compressed layer:\n${sizes}")
