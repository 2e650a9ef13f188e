# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# shellcheck shell=bash
# What the lanes share, sourced by each: the tools they install where
# missing, the version, and the architectures, each read from the one place
# it is kept. Messages are prefixed with the lane's name.
lane_name=${0##*/}
lib_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lib_apt_updated=

# apt-get update, once for the lane.
apt_update() {
  [ -n "$lib_apt_updated" ] || apt-get update -qq
  lib_apt_updated=yes
}

# need [APT-OPTION... --] TOOL:PACKAGE...: installs, from Debian, the
# package of each tool that is not on PATH, all with one apt-get.
need() {
  local options=() pair missing=()
  if [[ " $* " == *" -- "* ]]; then
    while [ "$1" != -- ]; do
      options+=("$1")
      shift
    done
    shift
  fi
  for pair in "$@"; do
    # An empty or truncated name is never handed on: apt-get reads a bare
    # "g++-" as "remove g++".
    case $pair in
      ?*:*[!-:]) ;;
      *)
        echo "$lane_name: no tool and package in '$pair'" >&2
        return 1
        ;;
    esac
    command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
  done
  ((${#missing[@]})) || return 0
  echo "$lane_name: installing ${missing[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${options[@]}" "${missing[@]}" >/dev/null
}

# The version a build of the checkout calls itself, from cmake/version.cmake,
# which the build reads too.
hello_version() {
  cmake -P "$lib_source/cmake/version.cmake"
}

# The same, as the image's tag spells it (the top CMakeLists.txt's
# HELLO_IMAGE_TAG): no "~" nor "+".
hello_image_tag() {
  cmake -DPRINT=tag -P "$lib_source/cmake/version.cmake"
}

# build_fact BUILD NAME: one fact of a configured build (build-facts.cmake
# in the build directory BUILD).
build_fact() {
  cmake -DFACTS="$1/build-facts.cmake" -DFACT="$2" -P "$lib_source/cmake/build_facts.cmake"
}

# port_rows FIELD...: a line for each port in cmake/ports.cmake, with the
# fields named, in that order (a list joined with commas, an empty field
# as -); HOST is yes for the port this machine's own compiler builds for.
port_rows() {
  cmake -DFIELDS="$*" -P "$lib_source/cmake/ports.cmake"
}

# windows_rows FIELD...: the same for the Windows ports.
windows_rows() {
  cmake -DFIELDS="$*" -DSYSTEM=windows -P "$lib_source/cmake/ports.cmake"
}

# port_field DEBIAN FIELD: one field of one port, a list joined with blanks.
port_field() {
  cmake -DPORT="$1" -DFIELD="$2" -P "$lib_source/cmake/ports.cmake"
}

# ports FIELD...: the same for the ports cross-built here, every one but
# this machine's own.
ports() {
  local lines
  lines=$(port_rows HOST "$@") || return 1
  awk '$1 == "no" { sub(/^no /, ""); print }' <<<"$lines"
}

# toolchain_tools [oci] [emulators]: TOOL:PACKAGE pairs, for need, of what
# builds every port cross-built here (with oci, each that has a container
# platform): its cross compiler, and with emulators its qemu-user; or, for
# a port of another suite's toolchain (its row's TOOLCHAIN), mmdebstrap,
# by which its build makes the root that brings both.
toolchain_tools() {
  local lines triplet package oci qemu toolchain
  lines=$(ports TRIPLET COMPILER_PACKAGE OCI QEMU TOOLCHAIN) || return 1
  while read -r triplet package oci qemu toolchain; do
    [[ " $* " != *" oci "* ]] || [ "$oci" != - ] || continue
    if [ "$toolchain" != - ]; then
      echo mmdebstrap:mmdebstrap
      continue
    fi
    echo "$triplet-g++:$package"
    [[ " $* " != *" emulators "* ]] || echo "$qemu:qemu-user"
  done <<<"$lines" | sort -u
}

# windows_tools: TOOL:PACKAGE pairs, for need, of what builds and packages
# every Windows port: its mingw-w64 cross compiler, and zip.
windows_tools() {
  local lines triplet package
  lines=$(windows_rows TRIPLET COMPILER_PACKAGE) || return 1
  while read -r triplet package; do
    echo "$triplet-g++:$package"
  done <<<"$lines"
  echo zip:zip
}

# The suites after bookworm, in order: the distributions lane builds a port
# bookworm's archive does not carry natively, under qemu-user, in the first
# of them that carries it.
later_suites=(trixie forky)

# suite_architectures SUITE DIR: the architectures the suite's archive
# carries, as its Release says, signed by Debian's archive key; the Release
# is kept in DIR.
suite_architectures() {
  local release="$2/$1-InRelease"
  # As root, as apt would anyway: its own user cannot write the lane's
  # directory.
  /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file \
    "http://deb.debian.org/debian/dists/$1/InRelease" "$release" >/dev/null ||
    { echo "$lane_name: no Release of $1's" >&2; return 1; }
  gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg "$release" 2>/dev/null ||
    { echo "$lane_name: $1's Release is not signed by Debian's archive key" >&2; return 1; }
  sed -n 's/^Architectures: //p' "$release"
}

# first_suites DIR: "ARCHITECTURE SUITE", a line for each architecture that
# bookworm's archive or a later suite's carries, SUITE the first of them
# that does; their Releases are kept in DIR. Fails where one cannot be read.
first_suites() {
  local suite arch carries
  local -A seen=()
  for suite in bookworm "${later_suites[@]}"; do
    carries=$(suite_architectures "$suite" "$1") || return 1
    for arch in $carries; do
      [ -z "${seen[$arch]+set}" ] || continue
      seen[$arch]=$suite
      echo "$arch $suite"
    done
  done
}

# suite_root SUITE: the directory of the root of SUITE's toolchain that
# the ports' builds make and share (cmake/toolchains/suite_root.cmake),
# made now where it is not there yet; what went wrong, where it cannot be.
suite_root() {
  local output
  output=$(cmake -DSUITE="$1" -P "$lib_source/cmake/toolchains/suite_root.cmake" 2>&1) ||
    { echo "$output" >&2; return 1; }
  tail -n 1 <<<"$output"
}

# suite_lintian SUITE: sets lintian_command to SUITE's lintian, from the
# root of its toolchain, or the machine's where SUITE is - or empty: a
# package of a port of another suite's toolchain is checked by that
# suite's, as bookworm's knows no loong64.
suite_lintian() {
  local root
  lintian_command=(lintian)
  [ -n "$1" ] && [ "$1" != - ] || return 0
  root=$(suite_root "$1") || return 1
  lintian_command=("$root/in-root" lintian)
}

# debian_lintian: sets lintian_command to a lintian that knows every
# Debian architecture the rows name, as a source package's Architecture
# lists them: the latest suite's a row names for its toolchain, or the
# machine's where none names one.
debian_lintian() {
  local suite
  suite=$(port_rows TOOLCHAIN | grep -v '^-$' | sort -u | tail -n 1) || return 1
  suite_lintian "$suite"
}

# host_platform: this machine's container platform, as the image index
# spells it, without "linux/": the first of its own port's.
host_platform() {
  port_rows HOST OCI | awk '$1 == "yes" { split($2, p, ","); sub(/^linux\//, "", p[1]); print p[1] }'
}

# need_registry: docker-registry, installed without its init script and
# unit, so that installing it starts no registry of the machine's own.
need_registry() {
  need -o DPkg::Options::=--path-exclude=/etc/init.d/docker-registry \
    -o DPkg::Options::=--path-exclude=/lib/systemd/system/docker-registry.service \
    -- docker-registry:docker-registry curl:curl 2>/dev/null
}

# start_registry DIR: a registry storing under DIR, listening on the
# loopback address alone, on a port that is free; sets registry_pid and
# registry_port. stop_registry ends it; call it from the lane's EXIT trap
# too.
registry_pid=
start_registry() {
  local dir=$1 _
  mkdir -p "$dir/storage"
  for _ in 1 2 3 4 5; do
    registry_port=$((20000 + RANDOM % 20000))
    cat >"$dir/registry.yml" <<YML
version: 0.1
log:
  level: error
  accesslog:
    disabled: true
storage:
  filesystem:
    rootdirectory: $dir/storage
http:
  addr: 127.0.0.1:$registry_port
YML
    docker-registry serve "$dir/registry.yml" >"$dir/registry.log" 2>&1 &
    registry_pid=$!
    for _ in $(seq 100); do
      curl -sf "http://127.0.0.1:$registry_port/v2/" >/dev/null && return 0
      kill -0 "$registry_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_registry
  done
  echo "$lane_name: the registry would not start: $(cat "$dir/registry.log")" >&2
  return 1
}
stop_registry() {
  if [ -n "$registry_pid" ]; then
    kill "$registry_pid" 2>/dev/null || true
    wait "$registry_pid" 2>/dev/null || true
  fi
  registry_pid=
}

# private_state NAME: in a mount namespace of the caller's own, the places
# podman, crun and runc keep state (/run, /var/lib, /var/tmp, /dev/shm)
# empty tmpfs, ending with the namespace, so that nothing of theirs is left
# on the machine; and crun, which refuses cgroups in a hybrid layout, sees
# the v1 hierarchies alone (every container here runs with
# --cgroups=disabled).
private_state() {
  local dir
  for dir in /run /var/lib /var/tmp /dev/shm; do
    mount -t tmpfs -o mode=0755,size=64m "$1" "$dir"
  done
  if [ "$(findmnt -n -o FSTYPE /sys/fs/cgroup/unified 2>/dev/null)" = cgroup2 ]; then
    mount -t tmpfs -o ro,size=4k "$1" /sys/fs/cgroup/unified
  fi
}

# in_user_namespace COUNT COMMAND...: runs COMMAND as root of a new user
# namespace, whose ids 0 to COUNT-1 are the same ids outside, and in a new
# mount namespace. unshare cannot write such a map itself without newuidmap,
# so this does, from outside, before the command starts.
in_user_namespace() {
  local count=$1 go pid
  shift
  go=$(mktemp -u "${TMPDIR:-/tmp}/user-namespace-ready.XXXXXXXX")
  mkfifo "$go"
  # shellcheck disable=SC2016 # expanded by that sh
  unshare --user --mount --propagation private -- sh -c 'read -r _ <"$0"; exec "$@"' "$go" "$@" &
  pid=$!
  while [ "$(readlink "/proc/$pid/ns/user")" = "$(readlink /proc/self/ns/user)" ]; do
    sleep 0.01
  done
  echo "0 0 $count" >"/proc/$pid/uid_map"
  echo "0 0 $count" >"/proc/$pid/gid_map"
  echo go >"$go"
  rm -f "$go"
  wait "$pid"
}

# static_emulators DIR QEMU...: Debian's static qemu-user for each QEMU
# named (qemu-aarch64, say), as DIR/QEMU-static, and its binfmt_misc
# registration, in update-binfmts' format, as DIR/QEMU.binfmt where the
# package has one (none for what the host's kernel runs itself); taken out of
# the package rather than installed, since installing it replaces
# qemu-user-binfmt, whose scripts register handlers for the whole machine.
static_emulators() {
  local dir=$1 qemu wanted=() members=()
  shift
  # Each once: tar finds a member only as often as the archive holds it.
  for qemu in "$@"; do
    [[ " ${wanted[*]} " == *" $qemu "* ]] || wanted+=("$qemu")
  done
  ((${#wanted[@]})) || return 0
  for qemu in "${wanted[@]}"; do
    members+=("./usr/bin/$qemu-static")
  done
  mkdir -p "$dir/debs"
  # apt-get download as root warns that it cannot drop privileges here.
  if ! (cd "$dir/debs" && apt-get download -qq qemu-user-static 2>/dev/null); then
    apt_update
    (cd "$dir/debs" && apt-get download -qq qemu-user-static)
  fi
  dpkg-deb --fsys-tarfile "$dir"/debs/qemu-user-static_*.deb |
    tar -x -C "$dir/debs" --wildcards "${members[@]}" './usr/share/binfmts/*'
  for qemu in "${wanted[@]}"; do
    mv "$dir/debs/usr/bin/$qemu-static" "$dir/$qemu-static"
    [ ! -e "$dir/debs/usr/share/binfmts/$qemu" ] || mv "$dir/debs/usr/share/binfmts/$qemu" "$dir/$qemu.binfmt"
  done
  rm -rf "$dir/debs"
}
