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

# port_rows FIELD...: a line for each port in cmake/ports.cmake, with the
# fields named, in that order (a list joined with commas, an empty field
# as -); HOST is yes for the port this machine's own compiler builds for.
port_rows() {
  cmake -DFIELDS="$*" -P "$lib_source/cmake/ports.cmake"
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
