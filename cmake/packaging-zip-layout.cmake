# Run by CPack on the staged programs component before it is zipped: the
# programs and their README and licence side by side, nothing else.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/*.exe")
file(GLOB_RECURSE documents "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/share/doc/*/README.md"
                            "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/share/doc/*/LICENSE")
foreach(file IN LISTS programs documents)
  get_filename_component(name ${file} NAME)
  file(RENAME ${file} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${name})
endforeach()
file(REMOVE_RECURSE ${staged})
