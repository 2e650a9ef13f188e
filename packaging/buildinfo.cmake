# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Included by release.cmake: the release's build record, in Debian's
# .buildinfo format (deb-buildinfo(5)), so that anyone can set up the same
# tools and check that the artefacts come from the tarball
# (packaging/verify-release reads it).
#
#   hello_write_buildinfo(<file> DIRECTORY <dir> FILES <name>...
#     ARCHITECTURES <debian>... TOOLS <program path>...
#     [ROOTS <suite>=<root>=<package>,...]... [OPTIONS <NAME>=<value>...])
#
# Besides the fields deb-buildinfo(5) gives (Checksums-* of the FILES in
# DIRECTORY, Installed-Build-Depends of this machine), two of the release's
# own, each as its standard form:
#   - Installed-Build-Depends-<Suite>: the packages of the root of that
#     suite (cmake/toolchains/suite_root.cmake) whose cross compilers built
#     some ports, from the root's own dpkg database;
#   - Build-Options: the cache variables the release's builds were
#     configured with that change the artefacts' bytes, as Environment
#     lists variables.
# Installed-Build-Depends is, as dpkg-genbuildinfo makes it, the essential
# packages, build-essential, the packages that own the programs the build
# ran, and everything they depend on, each at the version installed:
# every alternative and every provider that is installed.
# Takes `package_name`, `version` and `epoch` from the caller.
include_guard(GLOBAL)

find_program(hello_dpkg_query dpkg-query NO_CACHE)
find_program(hello_dpkg dpkg NO_CACHE)

# hello_package_closure(<out> [ADMINDIR <dir>] [NAMES <package>...]
#                       [PATHS <file>...])
# The installed packages, as "<package> (= <version>)", sorted, that the
# essential ones, those NAMES and those owning PATHS depend on, themselves
# among them; from dpkg's database in ADMINDIR, else the machine's.
function(hello_package_closure out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ADMINDIR" "NAMES;PATHS")
  set(admin "")
  if(arg_ADMINDIR)
    set(admin "--admindir=${arg_ADMINDIR}")
  endif()
  execute_process(COMMAND "${hello_dpkg_query}" ${admin} -W
      "-f=\${db:Status-Abbrev}\\t\${binary:Package}\\t\${Package}\\t\${Architecture}\\t\${Version}\\t\${Essential}\\t\${Provides}\\t\${Pre-Depends}, \${Depends}\\n"
    OUTPUT_VARIABLE listing ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "build record: dpkg-query ${admin} -W: ${status}\n${err}")
  endif()
  # A package of this machine's own architecture is named without it.
  execute_process(COMMAND "${hello_dpkg}" ${admin} --print-architecture
    OUTPUT_VARIABLE native OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Keys are package names with their architecture, ':' spelt '@'.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  set(seeds "")
  foreach(line IN LISTS listing)
    string(REPLACE "\t" ";" field "${line}")
    list(LENGTH field count)
    if(NOT count EQUAL 8)
      continue()
    endif()
    list(GET field 0 state)
    if(NOT state MATCHES "^ii")
      continue()
    endif()
    list(GET field 1 binary)
    list(GET field 2 name)
    list(GET field 3 arch)
    list(GET field 4 package_version)
    list(GET field 5 essential)
    list(GET field 6 provides)
    list(GET field 7 depends)
    string(REPLACE ":" "@" key "${binary}")
    set(version_${key} "${package_version}")
    set(arch_${key} "${arch}")
    set(depends_${key} "${depends}")
    list(APPEND by_name_${name} ${key})
    string(REPLACE "," ";" provides "${provides}")
    foreach(virtual IN LISTS provides)
      string(REGEX REPLACE "\\(.*\\)" "" virtual "${virtual}")
      string(STRIP "${virtual}" virtual)
      if(NOT virtual STREQUAL "")
        list(APPEND by_name_${virtual} ${key})
      endif()
    endforeach()
    if(essential STREQUAL "yes")
      list(APPEND seeds ${key})
    endif()
  endforeach()

  foreach(name IN LISTS arg_NAMES ITEMS build-essential)
    list(APPEND seeds ${by_name_${name}})
  endforeach()
  foreach(path IN LISTS arg_PATHS)
    file(REAL_PATH "${path}" path)
    # bookworm's packages still ship /bin and /lib, which /usr now holds.
    string(REGEX REPLACE "^/usr/(bin|sbin|lib)/" "/\\1/" unmerged "${path}")
    foreach(try IN ITEMS "${path}" "${unmerged}")
      execute_process(COMMAND "${hello_dpkg_query}" ${admin} -S "${try}"
        OUTPUT_VARIABLE owners ERROR_QUIET RESULT_VARIABLE status)
      if(status EQUAL 0)
        break()
      endif()
    endforeach()
    if(NOT status EQUAL 0)
      message(WARNING "build record: no package owns ${path}, so its version is not recorded")
      continue()
    endif()
    string(REPLACE "\n" ";" owners "${owners}")
    foreach(owner IN LISTS owners)
      if(owner MATCHES "^([^ :][^:]*(:[a-z0-9]+)?(, [^:]+(:[a-z0-9]+)?)*): ")
        string(REPLACE ", " ";" packages "${CMAKE_MATCH_1}")
        foreach(package IN LISTS packages)
          string(REPLACE ":" "@" package "${package}")
          if(DEFINED version_${package})
            list(APPEND seeds ${package})
          else()
            list(APPEND seeds ${by_name_${package}})
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()

  # Each package, then what it depends on, every alternative installed.
  set(closure "")
  set(todo ${seeds})
  while(todo)
    list(POP_FRONT todo key)
    if(seen_${key})
      continue()
    endif()
    set(seen_${key} TRUE)
    string(REPLACE "@" ":" binary "${key}")
    string(REGEX REPLACE ":${native}$" "" binary "${binary}")
    list(APPEND closure "${binary} (= ${version_${key}})")
    string(REGEX REPLACE "[,|]" ";" wanted "${depends_${key}}")
    foreach(dependency IN LISTS wanted)
      string(REGEX REPLACE "\\(.*\\)" "" dependency "${dependency}")
      string(REGEX REPLACE ":(any|native)" "" dependency "${dependency}")
      string(STRIP "${dependency}" dependency)
      if(dependency STREQUAL "" OR NOT DEFINED by_name_${dependency})
        continue()
      endif()
      # The one of its own architecture, or for every architecture, where
      # the name is installed for several.
      set(fitting "")
      foreach(candidate IN LISTS by_name_${dependency})
        if(arch_${candidate} STREQUAL arch_${key} OR arch_${candidate} STREQUAL "all")
          list(APPEND fitting ${candidate})
        endif()
      endforeach()
      if(NOT fitting)
        set(fitting ${by_name_${dependency}})
      endif()
      list(APPEND todo ${fitting})
    endforeach()
  endwhile()
  list(SORT closure)
  set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# A multiline field's continuation lines, one for each item.
function(hello_buildinfo_lines out separator)
  list(JOIN ARGN "${separator}\n " text)
  if(NOT text STREQUAL "")
    set(text "\n ${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# NAME=value as Environment writes it: the value quoted, backslashes and
# quotes escaped.
function(hello_buildinfo_assignment out assignment)
  string(FIND "${assignment}" "=" at)
  string(SUBSTRING "${assignment}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${assignment}" ${at} -1 value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${name}=\"${value}\"" PARENT_SCOPE)
endfunction()

function(hello_write_buildinfo file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIRECTORY" "FILES;ARCHITECTURES;TOOLS;ROOTS;OPTIONS")
  set(text "Format: 1.0\nSource: ${package_name}\nBinary: ${package_name}\n")
  list(JOIN arg_ARCHITECTURES " " architectures)
  string(APPEND text "Architecture: source ${architectures}\nVersion: ${version}\n")
  foreach(pair IN ITEMS MD5:Md5 SHA1:Sha1 SHA256:Sha256)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 algorithm)
    list(GET pair 1 field)
    set(lines "")
    foreach(name IN LISTS arg_FILES)
      file(${algorithm} "${arg_DIRECTORY}/${name}" sum)
      file(SIZE "${arg_DIRECTORY}/${name}" size)
      list(APPEND lines "${sum} ${size} ${name}")
    endforeach()
    hello_buildinfo_lines(lines "" ${lines})
    string(APPEND text "Checksums-${field}:${lines}\n")
  endforeach()
  find_program(dpkg_vendor dpkg-vendor NO_CACHE)
  if(dpkg_vendor)
    execute_process(COMMAND "${dpkg_vendor}" --query Vendor
      OUTPUT_VARIABLE vendor OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND text "Build-Origin: ${vendor}\n")
  endif()
  if(hello_dpkg)
    execute_process(COMMAND "${hello_dpkg}" --print-architecture
      OUTPUT_VARIABLE build_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND text "Build-Architecture: ${build_arch}\n")
  endif()
  # When it was built, not SOURCE_DATE_EPOCH, which string(TIMESTAMP) would
  # take from the environment.
  set(epoch_kept "$ENV{SOURCE_DATE_EPOCH}")
  unset(ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch_kept}")
  string(APPEND text "Build-Date: ${now}\n")

  if(hello_dpkg_query)
    hello_package_closure(packages PATHS ${arg_TOOLS})
  else()
    message(WARNING "build record: dpkg-query is missing, so no package's version is recorded")
    set(packages "")
  endif()
  hello_buildinfo_lines(lines "," ${packages})
  string(APPEND text "Installed-Build-Depends:${lines}\n")
  foreach(root IN LISTS arg_ROOTS)
    string(REPLACE "=" ";" root "${root}")
    list(GET root 0 suite)
    list(GET root 1 dir)
    list(GET root 2 names)
    string(REPLACE "," ";" names "${names}")
    hello_package_closure(packages ADMINDIR "${dir}/var/lib/dpkg" NAMES ${names})
    hello_buildinfo_lines(lines "," ${packages})
    string(SUBSTRING "${suite}" 0 1 first)
    string(SUBSTRING "${suite}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND text "Installed-Build-Depends-${first}${rest}:${lines}\n")
  endforeach()
  set(assignments "")
  foreach(option IN LISTS arg_OPTIONS)
    hello_buildinfo_assignment(assignment "${option}")
    list(APPEND assignments "${assignment}")
  endforeach()
  hello_buildinfo_lines(lines "" ${assignments})
  string(APPEND text "Build-Options:${lines}\n")
  hello_buildinfo_assignment(assignment "SOURCE_DATE_EPOCH=${epoch}")
  string(APPEND text "Environment:\n ${assignment}\n")
  file(WRITE "${file}" "${text}")
endfunction()
