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

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
  "${PROJECT_DESCRIPTION}
Twelve small console programs, each an exercise in selection logic:
quadroot, freightcharge, sortthree, gradeband, leapyear, lowerchar,
stepfunc, switchnest, maxthree, logicshow, elsebind and ifnest. They run on
a frame that gives the behaviour of a legacy 16-bit console: 16-bit
integers that wrap, an 80-bit extended floating-point model with a fault
stop, CR LF line ends, and buffered output when redirected.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${conframe_dev_package})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Legacy 16-bit console frame for C++ programs (development files)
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

include(${CMAKE_CURRENT_LIST_DIR}/packaging-zip.cmake)
include(CPack)
