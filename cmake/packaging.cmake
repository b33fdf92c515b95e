# `cpack -G DEB` makes two Debian packages from the install components:
# the programs, and a -dev package with what developers build against.
set(CONFRAME_PACKAGE_MAINTAINER
  "conframe programs maintainers <maintainers@users.noreply.c-seed-d8bb407d.example>"
  CACHE STRING "Maintainer field of the packages")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The conframe programs authors")
set(CPACK_PACKAGE_CONTACT ${CONFRAME_PACKAGE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack takes the architecture from dpkg, which names the build machine's.
if(CMAKE_CROSSCOMPILING)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
endif()

# Each package's description is its own: the first line is its synopsis.
# CPack would put the project's summary above each unless it is empty.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
  "twelve small console programs with a legacy 16-bit console's behaviour
quadroot, freightcharge, sortthree, gradeband, leapyear, lowerchar,
stepfunc, switchnest, maxthree, logicshow, elsebind and ifnest: each reads
at most one line and writes a short result, such as the roots of a
quadratic equation, a freight charge or a letter grade. They run on a frame
that gives the behaviour of a legacy 16-bit console: 16-bit integers that
wrap, an 80-bit extended floating-point model with a fault stop, CR LF line
ends, and buffered output when redirected.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${conframe_dev_package})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "legacy 16-bit console frame for C++ programs (development files)
The console frame as a static library, its public headers and the CMake
package conframe: a program defines conframe::main, and
find_package(conframe) with target_link_libraries(program
conframe::conframe) builds it on the frame, with 16-bit integers that
wrap, an 80-bit extended floating-point model and the console's formatted
input and output.")

# The package depends on what the programs link against, and on nothing
# when the platform layer links them statically. Otherwise dpkg-shlibdeps
# states the shared libraries with the versions the binaries need; it and
# `file`, which CPack uses to find the binaries, come with dpkg-dev and
# file. Without them the dependency is the C library, unversioned.
get_target_property(conframe_platform_link_options ${CONFRAME_PLATFORM} INTERFACE_LINK_OPTIONS)
find_program(CONFRAME_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(CONFRAME_FILE_COMMAND file)
mark_as_advanced(CONFRAME_DPKG_SHLIBDEPS CONFRAME_FILE_COMMAND)
if("-static" IN_LIST conframe_platform_link_options)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS OFF)
elseif(CONFRAME_DPKG_SHLIBDEPS AND CONFRAME_FILE_COMMAND)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps or file not found: the programs package depends on an unversioned libc6")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS libc6)
endif()

# What Debian asks of every package beside its files: the licence as a
# machine-readable copyright file and, for a package that is its own
# upstream, a changelog.gz, both in the package's share/doc directory.
# `cmake --install` puts them in place too, so an installed tree and an
# unpacked package hold the same files.
set(CONFRAME_RELEASE_DATE "Wed, 30 Dec 2026 00:00:00 +0000")
find_program(CONFRAME_GZIP gzip)
mark_as_advanced(CONFRAME_GZIP)
foreach(component IN ITEMS programs development)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  set(changelog ${PROJECT_BINARY_DIR}/packaging/${package}/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${changelog} @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${doc_dir} COMPONENT ${component})
  if(CONFRAME_GZIP)
    add_custom_command(OUTPUT ${changelog}.gz
      COMMAND ${CONFRAME_GZIP} -9n -c ${changelog} > ${changelog}.gz
      DEPENDS ${changelog}
      VERBATIM)
    add_custom_target(conframe_changelog_${component} ALL DEPENDS ${changelog}.gz)
    install(FILES ${changelog}.gz DESTINATION ${doc_dir} COMPONENT ${component})
  endif()
endforeach()

# lintian reads a package's deliberate exceptions from the package itself.
if("-static" IN_LIST conframe_platform_link_options)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/conframe-programs.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME ${CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME}
    COMPONENT programs)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/packaging-zip.cmake)
include(CPack)
