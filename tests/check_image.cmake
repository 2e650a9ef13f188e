# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The OCI image archive the build made, read by the tools made for it:
# oci-image-tool validates the layout against the image format (every index,
# manifest, config and descriptor: media types, digests, sizes, schema);
# skopeo picks each platform's image out of the index, as a client does, and
# shows its manifest and config; umoci unpacks it into a runtime bundle,
# checking each layer against its diff_id. What is left here is what no tool
# can know: that the image holds the platforms the build was asked for, each
# config the architecture of its platform, each layer the executable built
# for it, and the annotations, entrypoint, user and size this image promises.
#   cmake -DFACTS=<build>/build-facts.cmake -DSCRATCH=<scratch dir>
#         -DBUILDS=<dir of <Debian architecture>/hello> -DVALIDATOR=<dir>
#         -P check_image.cmake
# The archive, what it was asked to hold and what it must say of itself
# are the build's facts; the executables it must hold are the build's own
# and, for the other ports, those in BUILDS.
# The attestations beside each image, and the archive's bill of
# materials, are lib/attestations.cmake's.
cmake_minimum_required(VERSION 3.25)
include(${FACTS})
set(host ${deb_arch})
include(${CMAKE_CURRENT_LIST_DIR}/lib/run_within.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/lib/cyclonedx.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/lib/attestations.cmake)

# Everything found wrong is reported together at the end.
include(${CMAKE_CURRENT_LIST_DIR}/lib/failures.cmake)

# Runs a tool, which must succeed; sets out to what it wrote.
function(tool out name)
  run_within(${tool_limit} ${name} COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# A Debian architecture's OCI platforms and ELF facts, read in a scope of
# its own so that one architecture's settings never stay for the next.
function(read_arch processor deb_arch)
  include(${source_dir}/runtime/arch/${processor}/arch.cmake)
  hello_port_field(platforms ${deb_arch} OCI)
  hello_port_field(big_endian ${deb_arch} BIG_ENDIAN)
  foreach(platform IN LISTS platforms)
    set(machine_${platform} ${HELLO_ELF_MACHINE} PARENT_SCOPE)
    set(big_endian_${platform} ${big_endian} PARENT_SCOPE)
  endforeach()
  set(platforms ${platforms} PARENT_SCOPE)
endfunction()

set(missing "")
foreach(name oci-image-tool skopeo umoci)
  string(MAKE_C_IDENTIFIER "${name}" variable)
  find_program(${variable} ${name} NO_CACHE)
  if(NOT ${variable})
    list(APPEND missing ${name})
  endif()
endforeach()

if(NOT EXISTS "${image_archive}")
  message(FATAL_ERROR "No image archive at ${image_archive}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/layout")
set(layout "${SCRATCH}/layout")
tool(none tar ${tar} -xf "${image_archive}" -C "${layout}")
# What no image tool looks at: the archive's own members, as GNU tar lists
# them, all owned by 0:0, so that an unpacked layout belongs to whoever
# unpacks it.
tool(members tar ${tar} --list --verbose --numeric-owner -f "${image_archive}")
string(REGEX MATCHALL "[^\n]+" members "${members}")
foreach(member IN LISTS members)
  if(NOT member MATCHES "^[-d][rwx-]+ 0/0 ")
    fail("the archive holds a member not owned by 0:0: ${member}")
  endif()
endforeach()

# Everything the layout names, to the image format: the image index, each
# manifest it lists and that manifest's config, and below, each platform's
# image whole, with its layer, in a layout of its own. oci-image-tool walks
# a whole layout only where every layer is a file system, and the
# attestations' are in-toto statements, which it refuses as layers; it
# reads their manifests and configs all the same. Its warnings (that it
# knows no nested index's media type, nor every architecture) say nothing of
# the image; its status does.
if(oci_image_tool)
  file(READ "${layout}/index.json" top)
  string(JSON blob GET "${top}" manifests 0 digest)
  string(REPLACE "sha256:" "${layout}/blobs/sha256/" blob "${blob}")
  tool(none oci-image-tool ${oci_image_tool} validate --type imageIndex "${blob}")
  file(READ "${blob}" nested)
  string(JSON count LENGTH "${nested}" manifests)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON blob GET "${nested}" manifests ${i} digest)
    string(REPLACE "sha256:" "${layout}/blobs/sha256/" blob "${blob}")
    tool(none oci-image-tool ${oci_image_tool} validate --type manifest "${blob}")
    file(READ "${blob}" manifest)
    string(JSON blob GET "${manifest}" config digest)
    string(REPLACE "sha256:" "${layout}/blobs/sha256/" blob "${blob}")
    tool(none oci-image-tool ${oci_image_tool} validate --type config "${blob}")
  endforeach()
endif()

if(NOT skopeo OR NOT umoci)
  list(JOIN missing " " missing)
  message("skipped: not installed: ${missing} (apt-get install ${missing})")
  return()
endif()
# skopeo trusts whatever it is given here, whatever the machine's policy.
file(WRITE "${SCRATCH}/policy.json" [[{"default":[{"type":"insecureAcceptAnything"}]}]])
set(skopeo ${skopeo} --policy "${SCRATCH}/policy.json")

# What the build was asked for: an image per platform of each processor.
set(wanted "")
foreach(processor IN LISTS image_architectures)
  hello_ports_of(deb_archs ${processor})
  foreach(deb_arch IN LISTS deb_archs)
    read_arch(${processor} ${deb_arch})
    foreach(platform IN LISTS platforms)
      list(APPEND wanted ${platform})
      if(deb_arch STREQUAL host)
        set(executable_${platform} "${executable}")
      else()
        set(executable_${platform} "${BUILDS}/${deb_arch}/hello")
      endif()
    endforeach()
  endforeach()
endforeach()
list(SORT wanted)

# The commit the image must name: the one the build was told, else the
# source checkout's HEAD, else none.
expected_revision(expected_revision "${source_dir}" "${revision}")

# The tag, as the distribution API's grammar allows one:
# [a-zA-Z0-9_][a-zA-Z0-9._-]{0,127}.
string(LENGTH "${image_tag}" tag_length)
if(NOT image_tag MATCHES "^[a-zA-Z0-9_][a-zA-Z0-9._-]*$" OR tag_length GREATER 128)
  fail("the image's tag '${image_tag}' (version ${version}) is not one a registry takes")
endif()

# The image index that the name hello:<tag> resolves to, as skopeo reads
# it.
set(image "oci:${layout}:hello:${image_tag}")
tool(index skopeo ${skopeo} inspect --raw "${image}")
json_member(annotations "${index}" annotations)
foreach(pair title=hello version=${version} licenses=MIT revision=${expected_revision})
  string(REGEX MATCH "^([^=]*)=(.*)$" pair "${pair}")
  json_member(value "${annotations}" org.opencontainers.image.${CMAKE_MATCH_1})
  if(NOT value STREQUAL CMAKE_MATCH_2)
    fail("the annotation ${CMAKE_MATCH_1} is '${value}', not '${CMAKE_MATCH_2}'")
  endif()
endforeach()

string(JSON count LENGTH "${index}" manifests)
set(platforms "")
set(images "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON descriptor GET "${index}" manifests ${i})
  json_member(reference_type "${descriptor}" annotations vnd.docker.reference.type)
  if(reference_type STREQUAL "attestation-manifest")
    continue()
  endif()
  json_member(os "${descriptor}" platform os)
  json_member(architecture "${descriptor}" platform architecture)
  json_member(variant "${descriptor}" platform variant)
  set(platform ${os}/${architecture})
  set(flags --override-os ${os} --override-arch ${architecture})
  if(NOT variant STREQUAL "")
    string(APPEND platform /${variant})
    list(APPEND flags --override-variant ${variant})
  endif()
  list(APPEND platforms ${platform})
  json_member(image_digest "${descriptor}" digest)
  list(APPEND images "${platform}=${image_digest}")
  if(NOT platform IN_LIST wanted)
    continue()
  endif()
  string(JSON manifest_size GET "${descriptor}" size)

  # The platform's image alone, as a client resolving the index takes it.
  string(REPLACE "/" "-" name "${platform}")
  set(copy "oci:${SCRATCH}/${name}:hello")
  tool(none skopeo ${skopeo} copy -q ${flags} "${image}" "${copy}")
  if(oci_image_tool)
    tool(none oci-image-tool ${oci_image_tool} validate --type image --ref name=hello "${SCRATCH}/${name}")
  endif()
  tool(manifest skopeo ${skopeo} inspect --raw "${copy}")
  tool(config skopeo ${skopeo} inspect --config --raw "${copy}")

  # The annotations are the index's; the image says when it was made in
  # its config, at the index's time.
  json_member(manifest_annotations "${manifest}" annotations)
  if(NOT manifest_annotations STREQUAL "")
    fail("${platform}: the manifest has annotations of its own: ${manifest_annotations}")
  endif()
  json_member(config_created "${config}" created)
  json_member(index_created "${annotations}" org.opencontainers.image.created)
  if(NOT config_created STREQUAL index_created OR config_created STREQUAL "")
    fail("${platform}: the config was created '${config_created}', the index says '${index_created}'")
  endif()
  json_member(config_os "${config}" os)
  json_member(config_architecture "${config}" architecture)
  json_member(config_variant "${config}" variant)
  set(config_platform ${config_os}/${config_architecture})
  if(NOT config_variant STREQUAL "")
    string(APPEND config_platform /${config_variant})
  endif()
  if(NOT config_platform STREQUAL platform)
    fail("${platform}: the config says ${config_platform}")
  endif()

  string(JSON count LENGTH "${manifest}" layers)
  if(NOT count EQUAL 1)
    fail("${platform}: ${count} layers, not one")
    continue()
  endif()
  string(JSON config_size GET "${manifest}" config size)
  string(JSON layer_size GET "${manifest}" layers 0 size)
  string(JSON layer_digest GET "${manifest}" layers 0 digest)
  # What pulling the platform's image costs, whichever platform it is.
  math(EXPR total "${manifest_size} + ${config_size} + ${layer_size}")
  if(total GREATER 2048)
    fail("${platform}: manifest, config and layer come to ${total} B, over 2 KiB")
  endif()

  # The layer: /hello alone, an executable owned by root.
  string(REPLACE "sha256:" "" layer_hash "${layer_digest}")
  tool(listing tar ${tar} --list --verbose --numeric-owner -zf "${SCRATCH}/${name}/blobs/sha256/${layer_hash}")
  if(NOT listing MATCHES "^-rwxr-xr-x 0/0 +[0-9]+ [^ ]+ [^ ]+ hello\n$")
    fail("${platform}: the layer is not /hello alone, mode 0755, owned by 0:0:\n${listing}")
  endif()

  # What a runtime is given: the bundle umoci makes.
  set(bundle "${SCRATCH}/${name}-bundle")
  tool(none umoci ${umoci} unpack --rootless --image "${SCRATCH}/${name}:hello" "${bundle}")
  file(READ "${bundle}/config.json" runtime)
  json_member(uid "${runtime}" process user uid)
  json_member(gid "${runtime}" process user gid)
  json_member(args "${runtime}" process args)
  string(REGEX REPLACE "[ \n]" "" args "${args}")
  if(NOT "${uid}:${gid} ${args}" STREQUAL "65534:65534 [\"/hello\"]")
    fail("${platform}: the bundle runs ${args} as ${uid}:${gid}, not [\"/hello\"] as 65534:65534")
  endif()

  set(unpacked_hello "${bundle}/rootfs/hello")
  if(NOT EXISTS "${unpacked_hello}")
    fail("${platform}: the bundle has no /hello")
    continue()
  endif()
  # The executable of the platform's machine and byte order, and the very
  # file its build made.
  file(READ "${unpacked_hello}" data OFFSET 5 LIMIT 1 HEX)
  file(READ "${unpacked_hello}" machine OFFSET 18 LIMIT 2 HEX)
  if(data STREQUAL "02")
    set(big_endian ON)
  else()
    set(big_endian OFF)
    string(REGEX REPLACE "^(..)(..)$" "\\2\\1" machine "${machine}")
  endif()
  math(EXPR machine "0x${machine}")
  if(NOT machine EQUAL machine_${platform} OR NOT big_endian STREQUAL big_endian_${platform})
    fail("${platform}: /hello is for ELF machine ${machine}, big-endian ${big_endian}, "
      "not ${machine_${platform}}, ${big_endian_${platform}}")
  endif()
  file(SHA256 "${unpacked_hello}" layer_hello)
  file(SHA256 "${executable_${platform}}" built_hello)
  if(NOT layer_hello STREQUAL built_hello)
    fail("${platform}: /hello is not ${executable_${platform}}")
  endif()
endforeach()

# The attestations of every image, and the archive's bill of materials.
set(source_tarball "")
if(EXISTS "${tarball_record}")
  file(STRINGS "${tarball_record}" name LIMIT_COUNT 1)
  get_filename_component(build "${tarball_record}" DIRECTORY)
  set(source_tarball "${build}/${name}")
endif()
set(documents "${image_archive}.cdx.json")
check_attestations("${index}" "${layout}" ${images})
check_artefact_sbom("${image_archive}" "${version}" "${upstream}" "${homepage}" "${expected_revision}" "${source_tarball}")
cyclonedx_validator(validator reason "${source_dir}" "${VALIDATOR}")
if(validator)
  validate_cyclonedx("${validator}" ${documents})
endif()

list(SORT platforms)
if(NOT platforms STREQUAL wanted)
  list(JOIN platforms ", " platforms)
  list(JOIN wanted ", " wanted)
  fail("the image index holds ${platforms}, not ${wanted}")
endif()

stop_on_failures("The image archive ${image_archive} is not as it should be")
if(missing)
  message("skipped: not installed: ${missing} (apt-get install ${missing}); the rest passed")
elseif(NOT validator)
  message("skipped: ${reason}; the rest passed")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
