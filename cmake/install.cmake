# What `cmake --install` puts in place, in two components:
#   programs     the twelve programs, their manual pages and the README
#   development  the frame as a library for programs built outside this tree:
#                the public headers, the frame's static library with its
#                platform layers, and the CMake package `conframe` with the
#                targets `conframe::conframe` and `conframe::linux`
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs' documentation goes to share/doc/${PROJECT_NAME}; the library
# has its own, named after the Debian package that carries it.
set(conframe_dev_package libconframe-dev)

install(TARGETS ${CONFRAME_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

# The licence goes with each Debian package as its copyright file
# (cmake/packaging.cmake); a Windows package carries it as it stands.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
if(WIN32)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
endif()

# The installed library is the frame the programs link, the very archive,
# with its platform layers beside it: conframe::conframe is the frame on
# the hosted layer, for a program on any system with a C library, and
# conframe::linux the frame on the raw Linux layer, static, as the
# programs of this tree are built. A program defines conframe::main.
if(TARGET conframe_hosted)
  set(conframe_exported conframe conframe_hosted conframe_on_hosted)
else()
  # A Windows build: the frame on the Windows layer, as conframe::windows.
  set(conframe_exported conframe conframe_windows conframe_freestanding conframe_on_windows)
endif()
if(TARGET conframe_linux)
  list(APPEND conframe_exported conframe_linux conframe_freestanding conframe_on_linux)
  install(FILES conframe/platform/linux/no_constructors.ld
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/conframe COMPONENT development)
endif()
set_target_properties(conframe PROPERTIES EXPORT_NAME frame)
install(TARGETS ${conframe_exported} EXPORT conframe-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

set(conframe_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/conframe)
install(EXPORT conframe-targets NAMESPACE conframe:: DESTINATION ${conframe_package_dir}
  COMPONENT development)
file(WRITE ${PROJECT_BINARY_DIR}/conframe-config.cmake
  "include(\"\${CMAKE_CURRENT_LIST_DIR}/conframe-targets.cmake\")\n")
write_basic_package_version_file(${PROJECT_BINARY_DIR}/conframe-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/conframe-config.cmake
  ${PROJECT_BINARY_DIR}/conframe-config-version.cmake
  DESTINATION ${conframe_package_dir} COMPONENT development)
