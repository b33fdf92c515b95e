# A DOS build: `cpack -G ZIP` in the build directory makes
# conframe-programs-<version>-dos.zip, the twelve .COM programs with
# README.TXT and LICENSE.TXT at its top, as a DOS disk wants them: DOS
# names, CR LF line ends, no folder whose name DOS could not hold.
set(conframe_dos_texts ${PROJECT_BINARY_DIR}/packaging/dos)
set(VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/dos/README.TXT ${conframe_dos_texts}/README.lf @ONLY)
foreach(text IN ITEMS README LICENSE)
  if(text STREQUAL "README")
    file(READ ${conframe_dos_texts}/README.lf content)
    # The lines that mark the figures scripts/figures writes are dropped,
    # and the rule of = under the title is as long as the title with its
    # version.
    string(REGEX REPLACE "<!-- /?figures[^\n]*-->\n" "" content "${content}")
    string(REGEX MATCH "^[^\n]*" title "${content}")
    string(LENGTH "${title}" title_length)
    string(REPEAT "=" ${title_length} rule)
    string(REGEX REPLACE "^([^\n]*\n)=+\n" "\\1${rule}\n" content "${content}")
  else()
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE content)
  endif()
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${conframe_dos_texts}/${text}.TXT "${content}")
endforeach()

install(TARGETS ${CONFRAME_PROGRAMS} RUNTIME DESTINATION . COMPONENT programs)
install(FILES ${conframe_dos_texts}/README.TXT ${conframe_dos_texts}/LICENSE.TXT DESTINATION . COMPONENT programs)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The conframe programs authors")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES OFF)
include(CPack)
