# A program of one's own, explained in a terminal: scripts/explain FILE.cpp
# puts the file's text at <build>/own/program.cpp and builds this target,
# linked as the twelve's explain builds are, into <build>/own/program. It
# is built only when asked for; its warnings are the learner's to read, not
# errors.
if(NOT CONFRAME_EXPLAIN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
set(own_source ${CMAKE_BINARY_DIR}/own/program.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/own)
if(NOT EXISTS ${own_source})
  file(COPY_FILE ${PROJECT_SOURCE_DIR}/examples/wrapsum.cpp ${own_source})
endif()
add_executable(explain_own_program EXCLUDE_FROM_ALL ${own_source})
target_link_libraries(explain_own_program PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,conframe_explain>" ${conframe_programs_link})
target_compile_options(explain_own_program PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(explain_own_program PROPERTIES
  OUTPUT_NAME program RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/own)
