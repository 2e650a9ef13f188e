# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# The ports: one row for each of Debian's architectures that hello is built
# for, with every name the build, the packages, the image and the lanes give
# it, and one for each Windows processor it is built for. What its code and
# its link need under Linux is in runtime/arch/<processor>/.
#
# Each system first, with what every port of it shares:
#   hello_system(<system>
#     MACRO <macro>           the compiler's predefined macro that tells it;
#                             every row of the system requires it besides
#                             its own COMPILER macros
#     CMAKE <name>            CMake's CMAKE_SYSTEM_NAME for it
#     [EMULATOR <program>]    what runs its programs here, where that is
#                             one program for every port (qemu-user is a
#                             program a processor, its row's QEMU)
#
#   hello_port(<name> [SYSTEM <system>]   linux where none is named; a
#                             Linux port's name is its Debian architecture,
#                             any other's <system>-<Debian's name for the
#                             processor>
#     PROCESSOR <directory>   runtime/arch/<directory>, its code
#     COMPILER <macro>...     the compiler's predefined macros by which a
#                             compiler for it is known: each one defined, or,
#                             written !<macro>, not defined
#     TRIPLET <triplet>       the GNU triplet: Debian's cross compiler is
#                             <triplet>-g++, with the target's libraries
#                             under /usr/<triplet>
#     [COMPILER_PACKAGE <package>] the Debian package that brings that
#                             compiler, where it is not g++-<triplet>
#     [BIG_ENDIAN]            its byte order is big-endian, not little
#     RPM <name>              RPM's name for it (Linux's alone)
#     [OCI <platform>...]     the container platforms its executable serves,
#                             os/architecture[/variant]; none where OCI names
#                             no platform for the architecture
#     QEMU <program>          the qemu-user program that runs it elsewhere
#                             (Linux's alone)
#     [TOOLCHAIN <suite>]     the Debian suite whose cross compiler and
#                             qemu-user build and run it, where this
#                             machine's (bookworm's) have none or fail: the
#                             build makes a root of that suite and runs them
#                             from it (cmake/toolchains/suite_root.cmake)
#     [QEMU_CPU <model>]      the processor its tests run on under qemu-user,
#                             of Debian's baseline, where qemu's default has
#                             later instructions
#     [EMULATED_TEST_LINK <option>...]  what the test programs' link takes
#                             under qemu-user, where its emulator needs it
#     [DISTRIBUTIONS <name>...] which of debian, ubuntu, fedora and arch
#                             build packages for it (Arch's own ports among
#                             them); debian where none is given. The flags
#                             lane (.ci/flags) builds it with each one's flags
#     [DEBIAN_FLAGS <flag>...] [UBUNTU_FLAGS <flag>...]
#     [FEDORA_FLAGS <flag>...] [ARCH_FLAGS <flag>...]
#                             what each of those distributions' packagers
#                             add to its common compiler flags on this
#                             processor: trixie's dpkg-buildflags where
#                             bookworm's lacks them, Ubuntu's dpkg,
#                             redhat-rpm-config's optflags, Arch's
#                             makepkg.conf
#
# Included, it defines the rows and the functions that read them:
#   hello_ports(<out> [<system>|all])         one system's ports, in order;
#                                             Linux's, the Debian names,
#                                             where none is named
#   hello_port_field(<out> <port> <FIELD>)    one field of one row (SYSTEM
#                                             among them)
#   hello_system_field(<out> <system> <FIELD>) one field of a system
#   hello_processors(<out>)                   the PROCESSOR directories, each once
#   hello_ports_of(<out> <processor>...)      the rows of those processors
#   hello_port_of_compiler(<out> <compiler> [<argument>...])
#       the row, of any system, whose system's MACRO and COMPILER macros the
#       compiler, given those arguments, defines, or an error naming the
#       ports where it is none of them
# As a script, it prints one field of one port, a list joined with blanks:
#   cmake -DPORT=<port> -DFIELD=<FIELD> -P cmake/ports.cmake
# or one system's rows (Linux's where no SYSTEM is given), one a line, with
# the fields named, in that order, each list joined with commas and an
# empty field as -; besides the row's own fields, DEBIAN is its name and
# HOST is yes for the port this machine's own compiler (c++) builds for, no
# for the others:
#   cmake -DFIELDS="DEBIAN PROCESSOR ..." [-DSYSTEM=<system>] -P cmake/ports.cmake
cmake_minimum_required(VERSION 3.25)
include_guard(GLOBAL)

set(hello_system_fields MACRO CMAKE EMULATOR)
set_property(GLOBAL PROPERTY hello_systems "")
function(hello_system system)
  cmake_parse_arguments(PARSE_ARGV 1 row "" "MACRO;CMAKE;EMULATOR" "")
  if(row_UNPARSED_ARGUMENTS OR NOT row_MACRO OR NOT row_CMAKE)
    message(FATAL_ERROR "cmake/ports.cmake: the system ${system} needs MACRO and CMAKE, and no more than EMULATOR")
  endif()
  set_property(GLOBAL APPEND PROPERTY hello_systems ${system})
  set_property(GLOBAL PROPERTY hello_ports_${system} "")
  foreach(field IN LISTS hello_system_fields)
    set_property(GLOBAL PROPERTY hello_system_${system}_${field} "${row_${field}}")
  endforeach()
endfunction()

# Linux, as a Debian architecture: its packages are Debian's and RPM's, and
# a release makes the source packages and the image of all of them.
hello_system(linux MACRO __linux__ CMAKE Linux)
# Windows: a console executable, hello.exe, in a zip, run here under Wine.
hello_system(windows MACRO _WIN32 CMAKE Windows EMULATOR wine)

set(hello_port_fields SYSTEM PROCESSOR COMPILER TRIPLET COMPILER_PACKAGE BIG_ENDIAN RPM OCI QEMU QEMU_CPU TOOLCHAIN
  EMULATED_TEST_LINK DISTRIBUTIONS DEBIAN_FLAGS UBUNTU_FLAGS FEDORA_FLAGS ARCH_FLAGS)
# What a row of each system must have, and what only a Linux row may.
set(hello_required_fields_linux PROCESSOR COMPILER TRIPLET RPM QEMU)
set(hello_required_fields_windows PROCESSOR COMPILER TRIPLET)
set(hello_linux_fields RPM OCI QEMU QEMU_CPU TOOLCHAIN EMULATED_TEST_LINK DISTRIBUTIONS
  DEBIAN_FLAGS UBUNTU_FLAGS FEDORA_FLAGS ARCH_FLAGS)
set_property(GLOBAL PROPERTY hello_all_ports "")
function(hello_port debian)
  cmake_parse_arguments(PARSE_ARGV 1 row "BIG_ENDIAN"
    "SYSTEM;PROCESSOR;TRIPLET;COMPILER_PACKAGE;RPM;QEMU;QEMU_CPU;TOOLCHAIN"
    "COMPILER;OCI;EMULATED_TEST_LINK;DISTRIBUTIONS;DEBIAN_FLAGS;UBUNTU_FLAGS;FEDORA_FLAGS;ARCH_FLAGS")
  if(row_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cmake/ports.cmake: ${debian}: what is '${row_UNPARSED_ARGUMENTS}'?")
  endif()
  if(NOT row_SYSTEM)
    set(row_SYSTEM linux)
  endif()
  get_property(systems GLOBAL PROPERTY hello_systems)
  if(NOT row_SYSTEM IN_LIST systems)
    message(FATAL_ERROR "cmake/ports.cmake: ${debian}: no system is called ${row_SYSTEM}")
  endif()
  foreach(field IN LISTS hello_required_fields_${row_SYSTEM})
    if(NOT row_${field})
      message(FATAL_ERROR "cmake/ports.cmake: ${debian} has no ${field}")
    endif()
  endforeach()
  if(NOT row_SYSTEM STREQUAL "linux")
    foreach(field IN LISTS hello_linux_fields)
      if(row_${field})
        message(FATAL_ERROR "cmake/ports.cmake: ${debian} is a ${row_SYSTEM} port, which has no ${field}")
      endif()
    endforeach()
  endif()
  if(NOT row_COMPILER_PACKAGE)
    set(row_COMPILER_PACKAGE g++-${row_TRIPLET})
  endif()
  if(NOT row_DISTRIBUTIONS AND row_SYSTEM STREQUAL "linux")
    set(row_DISTRIBUTIONS debian)
  endif()
  if(row_BIG_ENDIAN)
    set(row_BIG_ENDIAN ON)
  else()
    set(row_BIG_ENDIAN OFF)
  endif()
  foreach(distribution IN ITEMS debian ubuntu fedora arch)
    string(TOUPPER ${distribution} name)
    if(row_${name}_FLAGS AND NOT distribution IN_LIST row_DISTRIBUTIONS)
      message(FATAL_ERROR "cmake/ports.cmake: ${debian} has ${name}_FLAGS, but ${distribution} does not build it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY hello_ports_${row_SYSTEM} ${debian})
  set_property(GLOBAL APPEND PROPERTY hello_all_ports ${debian})
  foreach(field IN LISTS hello_port_fields)
    set_property(GLOBAL PROPERTY hello_port_${debian}_${field} "${row_${field}}")
  endforeach()
endfunction()

hello_port(amd64
  PROCESSOR x86_64 COMPILER __x86_64__ !__ILP32__ TRIPLET x86_64-linux-gnu
  RPM x86_64 OCI linux/amd64 QEMU qemu-x86_64 DISTRIBUTIONS debian ubuntu fedora arch
  DEBIAN_FLAGS -fstack-clash-protection -fcf-protection
  UBUNTU_FLAGS -mno-omit-leaf-frame-pointer
  FEDORA_FLAGS -m64 -march=x86-64 -mtune=generic -fcf-protection -mtls-dialect=gnu2
               -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer
  ARCH_FLAGS -march=x86-64 -mtune=generic -fcf-protection -mno-omit-leaf-frame-pointer)
hello_port(arm64
  PROCESSOR aarch64 COMPILER __aarch64__ !__AARCH64EB__ !__ILP32__ TRIPLET aarch64-linux-gnu
  RPM aarch64 OCI linux/arm64/v8 QEMU qemu-aarch64 DISTRIBUTIONS debian ubuntu fedora arch
  DEBIAN_FLAGS -fstack-clash-protection -mbranch-protection=standard
  UBUNTU_FLAGS -mno-omit-leaf-frame-pointer
  FEDORA_FLAGS -mbranch-protection=standard -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer
  ARCH_FLAGS -mno-omit-leaf-frame-pointer)
hello_port(riscv64
  PROCESSOR riscv64 COMPILER __riscv __LP64__ TRIPLET riscv64-linux-gnu
  RPM riscv64 OCI linux/riscv64 QEMU qemu-riscv64 DISTRIBUTIONS debian ubuntu fedora
  FEDORA_FLAGS -fno-omit-frame-pointer)
hello_port(ppc64el
  PROCESSOR ppc64le COMPILER __powerpc64__ __LITTLE_ENDIAN__ TRIPLET powerpc64le-linux-gnu
  RPM ppc64le OCI linux/ppc64le QEMU qemu-ppc64le DISTRIBUTIONS debian ubuntu fedora
  UBUNTU_FLAGS -O3
  FEDORA_FLAGS -m64 -mcpu=power8 -mtune=power8)
hello_port(s390x
  PROCESSOR s390x COMPILER __s390x__ TRIPLET s390x-linux-gnu BIG_ENDIAN
  RPM s390x OCI linux/s390x QEMU qemu-s390x DISTRIBUTIONS debian ubuntu fedora
  FEDORA_FLAGS -m64 -march=z13 -mtune=z14 -fno-omit-frame-pointer -mbackchain)
# Under Debian's qemu-i386 (7.2) the child of a dynamically linked i386
# program spins for ever in the C library's fork (its list of thread stacks
# never ends there), while a statically linked one forks as it does on a
# kernel; so there the tests, which fork and exec hello, are linked static.
hello_port(i386
  PROCESSOR i386 COMPILER __i386__ TRIPLET i686-linux-gnu
  RPM i686 OCI linux/386 QEMU qemu-i386 EMULATED_TEST_LINK -static-pie
  DISTRIBUTIONS debian ubuntu fedora
  FEDORA_FLAGS -m32 -march=i686 -mtune=generic -msse2 -mfpmath=sse -mstackrealign -fcf-protection)
# 32-bit Arm: one processor's code, two ABIs, told apart by the float ABI
# the compiler targets. ARMv5TE, soft-float: ARMv6 runs ARMv5 code, so the
# one executable is the image of both platforms. ARMv7, hard-float, which
# Ubuntu builds too (Fedora's last release with it was 36).
hello_port(armel
  PROCESSOR arm COMPILER __arm__ !__ARMEB__ !__ARM_PCS_VFP TRIPLET arm-linux-gnueabi
  RPM armv5tel OCI linux/arm/v5 linux/arm/v6 QEMU qemu-arm QEMU_CPU arm926)
hello_port(armhf
  PROCESSOR arm COMPILER __arm__ !__ARMEB__ __ARM_PCS_VFP TRIPLET arm-linux-gnueabihf
  RPM armv7hl OCI linux/arm/v7 QEMU qemu-arm QEMU_CPU cortex-a8 DISTRIBUTIONS debian ubuntu)
# 64-bit MIPS, the n64 ABI (n32 is ILP32), in either byte order.
hello_port(mips64el
  PROCESSOR mips64 COMPILER __mips__ __MIPSEL__ __LP64__ TRIPLET mips64el-linux-gnuabi64
  RPM mips64el OCI linux/mips64le QEMU qemu-mips64el QEMU_CPU MIPS64R2-generic)
hello_port(mips64
  PROCESSOR mips64 COMPILER __mips__ __MIPSEB__ __LP64__ TRIPLET mips64-linux-gnuabi64 BIG_ENDIAN
  RPM mips64 OCI linux/mips64 QEMU qemu-mips64 QEMU_CPU MIPS64R2-generic)
# 32-bit MIPS, the o32 ABI, in either byte order. Debian's baselines are
# MIPS32R2 and MIPS64R2, whose qemu models are 24Kf and MIPS64R2-generic.
# Its images keep to 2 KiB as every image does because its executable,
# linked at a fixed address, is not PIC (runtime/arch/mips/arch.cmake):
# as PIC it was 2.4 KiB, an image of some 2140 bytes.
hello_port(mipsel
  PROCESSOR mips COMPILER __mips__ __MIPSEL__ !__LP64__ TRIPLET mipsel-linux-gnu
  RPM mipsel OCI linux/mipsle QEMU qemu-mipsel QEMU_CPU 24Kf)
hello_port(mips
  PROCESSOR mips COMPILER __mips__ __MIPSEB__ !__LP64__ TRIPLET mips-linux-gnu BIG_ENDIAN
  RPM mips OCI linux/mips QEMU qemu-mips QEMU_CPU 24Kf)

# m68k, on Debian's baseline, the 68020.
hello_port(m68k
  PROCESSOR m68k COMPILER __m68k__ TRIPLET m68k-linux-gnu BIG_ENDIAN
  RPM m68k QEMU qemu-m68k QEMU_CPU m68020)

# 32-bit PowerPC, on Debian's baseline, the 604.
hello_port(powerpc
  PROCESSOR powerpc COMPILER __powerpc__ !__powerpc64__ TRIPLET powerpc-linux-gnu BIG_ENDIAN
  RPM ppc QEMU qemu-ppc QEMU_CPU 604)

# alpha, on Debian's baseline, the EV4.
hello_port(alpha
  PROCESSOR alpha COMPILER __alpha__ TRIPLET alpha-linux-gnu
  RPM alpha QEMU qemu-alpha QEMU_CPU ev4)

# sparc64, on Debian's baseline, the UltraSPARC I.
hello_port(sparc64
  PROCESSOR sparc64 COMPILER __sparc__ __arch64__ TRIPLET sparc64-linux-gnu BIG_ENDIAN
  RPM sparc64 QEMU qemu-sparc64 QEMU_CPU TI-UltraSparc-I)

# hppa, 32-bit PA-RISC, on Debian's baseline, PA-RISC 1.1: qemu-hppa has
# one processor, a PA7300LC (1.1), so the row names none.
hello_port(hppa
  PROCESSOR hppa COMPILER __hppa__ TRIPLET hppa-linux-gnu BIG_ENDIAN
  RPM hppa QEMU qemu-hppa)

# 64-bit big-endian PowerPC, ELFv1. Debian's baseline is the 970, but
# qemu-ppc64's 970 and POWER5+ models clear 32 bytes at a dcbz and say 128
# in AT_DCACHEBSIZE, so the C library's memset, and with it the test
# programs, go wrong there; the tests run on the POWER7 model. The compiler
# builds for the baseline's instructions, as its default is POWER4's.
hello_port(ppc64
  PROCESSOR ppc64 COMPILER __powerpc64__ __BIG_ENDIAN__ TRIPLET powerpc64-linux-gnu BIG_ENDIAN
  RPM ppc64 OCI linux/ppc64 QEMU qemu-ppc64 QEMU_CPU power7)

# LoongArch64, the lp64d ABI, on Debian's baseline, the LA464 (LA64v1.0).
# bookworm has no cross compiler for it, and its qemu-loongarch64 (7.2)
# dies of SIGILL in a program trixie's compiler built: both are trixie's.
hello_port(loong64
  PROCESSOR loongarch64 COMPILER __loongarch__ __loongarch_lp64 TRIPLET loongarch64-linux-gnu
  RPM loongarch64 OCI linux/loong64 QEMU qemu-loongarch64 QEMU_CPU la464 TOOLCHAIN trixie)

# SuperH SH-4, little-endian. bookworm's sh4 cross compiler (12.2) deletes
# a test of a value in memory against zero, and the C library it built
# with it cannot start a program; trixie's (14.2) compiles it, and brings
# its C library.
hello_port(sh4
  PROCESSOR sh4 COMPILER __sh__ __SH4__ __LITTLE_ENDIAN__ TRIPLET sh4-linux-gnu
  RPM sh4 QEMU qemu-sh4 QEMU_CPU sh7751r TOOLCHAIN trixie)

# Windows, on the two processors whose executables Windows runs natively
# on every machine of the kind: x86-64 (PE32+) and x86 (PE32). Debian's
# mingw-w64 cross compilers build them, and Wine runs them here.
hello_port(windows-amd64 SYSTEM windows
  PROCESSOR x86_64 COMPILER __x86_64__ TRIPLET x86_64-w64-mingw32
  COMPILER_PACKAGE g++-mingw-w64-x86-64)
hello_port(windows-i386 SYSTEM windows
  PROCESSOR i386 COMPILER __i386__ TRIPLET i686-w64-mingw32
  COMPILER_PACKAGE g++-mingw-w64-i686)

function(hello_ports out)
  set(system linux)
  if(ARGC GREATER 1)
    set(system ${ARGV1})
  endif()
  if(system STREQUAL "all")
    get_property(ports GLOBAL PROPERTY hello_all_ports)
  else()
    get_property(ports GLOBAL PROPERTY hello_ports_${system})
  endif()
  set(${out} ${ports} PARENT_SCOPE)
endfunction()

function(hello_system_field out system field)
  get_property(systems GLOBAL PROPERTY hello_systems)
  if(NOT system IN_LIST systems OR NOT field IN_LIST hello_system_fields)
    message(FATAL_ERROR "cmake/ports.cmake has no system ${system} with a field ${field}")
  endif()
  get_property(value GLOBAL PROPERTY hello_system_${system}_${field})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(hello_port_field out debian field)
  hello_ports(ports all)
  if(NOT debian IN_LIST ports)
    list(JOIN ports ", " names)
    message(FATAL_ERROR "'${debian}' is not one of hello's ports: ${names}")
  endif()
  if(NOT field IN_LIST hello_port_fields)
    message(FATAL_ERROR "cmake/ports.cmake has no field ${field}")
  endif()
  get_property(value GLOBAL PROPERTY hello_port_${debian}_${field})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(hello_processors out)
  hello_ports(ports)
  set(processors "")
  foreach(debian IN LISTS ports)
    hello_port_field(processor ${debian} PROCESSOR)
    list(APPEND processors ${processor})
  endforeach()
  list(REMOVE_DUPLICATES processors)
  set(${out} ${processors} PARENT_SCOPE)
endfunction()

function(hello_ports_of out)
  hello_ports(ports)
  set(found "")
  foreach(debian IN LISTS ports)
    hello_port_field(processor ${debian} PROCESSOR)
    if(processor IN_LIST ARGN)
      list(APPEND found ${debian})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The compiler is asked, by preprocessing one line for each port under that
# port's macros, which lines it keeps.
function(hello_port_of_compiler out compiler)
  hello_ports(ports all)
  set(text "")
  foreach(debian IN LISTS ports)
    hello_port_field(macros ${debian} COMPILER)
    hello_port_field(system ${debian} SYSTEM)
    hello_system_field(system_macro ${system} MACRO)
    set(conditions "defined(${system_macro})")
    foreach(macro IN LISTS macros)
      if(macro MATCHES "^!(.*)$")
        list(APPEND conditions "!defined(${CMAKE_MATCH_1})")
      else()
        list(APPEND conditions "defined(${macro})")
      endif()
    endforeach()
    list(JOIN conditions " && " conditions)
    # Quoted, since a name may be a macro too (GCC's i386 is 1).
    string(APPEND text "#if ${conditions}\nhello_port \"${debian}\"\n#endif\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}"
    COMMAND ${compiler} ${ARGN} -E -P -x c++ -
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  list(JOIN ports ", " names)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "hello runs on ${names}; ${compiler} could not be asked which it "
      "builds for: ${errors}")
  endif()
  string(REGEX MATCHALL "hello_port \"[a-z0-9-]+\"" found "${output}")
  list(TRANSFORM found REPLACE "^hello_port \"(.*)\"$" "\\1")
  list(LENGTH found count)
  if(count EQUAL 0)
    message(FATAL_ERROR "hello runs on ${names}; ${compiler} ${ARGN} builds for none of them")
  elseif(count GREATER 1)
    message(FATAL_ERROR "cmake/ports.cmake: ${compiler} ${ARGN} is taken for each of ${found}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED PORT)
  hello_port_field(value ${PORT} ${FIELD})
  list(JOIN value " " value)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
elseif(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  separate_arguments(fields UNIX_COMMAND "${FIELDS}")
  if("HOST" IN_LIST fields)
    find_program(host_cxx NAMES c++ g++ REQUIRED NO_CACHE)
    hello_port_of_compiler(host ${host_cxx})
  endif()
  if(NOT DEFINED SYSTEM)
    set(SYSTEM linux)
  endif()
  hello_ports(ports ${SYSTEM})
  foreach(debian IN LISTS ports)
    set(line "")
    foreach(field IN LISTS fields)
      if(field STREQUAL "DEBIAN")
        set(value ${debian})
      elseif(field STREQUAL "HOST")
        set(value no)
        if(debian STREQUAL host)
          set(value yes)
        endif()
      else()
        hello_port_field(value ${debian} ${field})
      endif()
      list(JOIN value "," value)
      if(value STREQUAL "")
        set(value -)
      endif()
      list(APPEND line "${value}")
    endforeach()
    list(JOIN line " " line)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
  endforeach()
endif()
