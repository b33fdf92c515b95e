# What `cmake --install` puts in place, in two components:
#   programs     the twelve programs, their manual pages and the README
#   development  the frame as a library for programs built outside this tree:
#                the public headers, one static library and the CMake package
#                `conframe` with the target `conframe::conframe`
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs' documentation goes to share/doc/${PROJECT_NAME}; the library
# has its own, named after the Debian package that carries it.
set(conframe_dev_package libconframe-dev)

foreach(program IN LISTS CONFRAME_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endif()
endforeach()

add_subdirectory(${PROJECT_SOURCE_DIR}/man ${PROJECT_BINARY_DIR}/man)

# The licence goes with each package as its copyright file (cmake/packaging.cmake).
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)

# The in-tree `conframe` leaves the platform layer and the process entry out,
# so that the frame's own tests can link a fake one. A program built outside
# the tree has only the hosted layer, so the installed library carries it:
# one archive that gives `main` and everything it reaches. The linker pulls
# the entry from the archive because the C start-up code asks for `main`.
add_library(conframe_installed STATIC
  $<TARGET_OBJECTS:conframe> $<TARGET_OBJECTS:conframe_hosted>)
set_target_properties(conframe_installed PROPERTIES
  OUTPUT_NAME conframe
  EXPORT_NAME conframe
  ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/installed-lib
  LINKER_LANGUAGE CXX)
target_include_directories(conframe_installed INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/conframe/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(conframe_installed INTERFACE cxx_std_20)

install(TARGETS conframe_installed EXPORT conframe-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# Only the headers a program includes are public; the frame's internals
# under conframe/src stay out of the installed tree.
install(DIRECTORY conframe/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development FILES_MATCHING PATTERN "*.h")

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
