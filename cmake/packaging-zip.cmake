# A Windows build: `cpack -G ZIP` makes conframe-programs-<version>-win64.zip
# of the programs component alone, laid out flat for a Windows user: the
# twelve programs, README.md and LICENSE in one folder (the manual pages,
# which Windows has no reader for, stay out).
if(NOT WIN32)
  return()
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};programs;/")
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packaging-zip-layout.cmake)
