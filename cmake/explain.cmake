# The explain build: the twelve programs compiled a second time, from the
# same files, against the frame with CONFRAME_EXPLAIN, whose types and
# formatted read and write tell the recorder (conframe/detail/explain.h)
# each operation of a run, and which writes the trace to the handle that
# `--trace-fd=N` names. The programs land in <build>/explain/<program>;
# the shipped programs and their frame are untouched by it.
# On by default where scripts/explain and the page run them.
if(CMAKE_SYSTEM_NAME MATCHES "^(Linux|WASI)$")
  set(explain_default ON)
else()
  set(explain_default OFF)
endif()
option(CONFRAME_EXPLAIN "Build the programs that explain their runs, in <build>/explain" ${explain_default})
if(NOT CONFRAME_EXPLAIN)
  return()
endif()

# The frame's own sources, with the record's beside them.
get_target_property(frame_sources conframe SOURCES)
add_library(conframe_explain STATIC ${frame_sources}
  conframe/src/explain/arguments.cpp
  conframe/src/explain/decimal_expansion.cpp
  conframe/src/explain/ends.cpp
  conframe/src/explain/operations.cpp
  conframe/src/explain/read_record.cpp
  conframe/src/explain/trace.cpp
  conframe/src/explain/variables.cpp
  conframe/src/explain/write_record.cpp)
# Its own headers, which the public ones include only in this build, come
# first; they are no part of the installed package.
target_include_directories(conframe_explain
  PUBLIC ${PROJECT_SOURCE_DIR}/conframe/src/explain/include ${PROJECT_SOURCE_DIR}/conframe/include
  PRIVATE ${PROJECT_SOURCE_DIR}/conframe/src ${PROJECT_SOURCE_DIR}/conframe)
target_compile_definitions(conframe_explain PUBLIC CONFRAME_EXPLAIN)
target_compile_features(conframe_explain PUBLIC cxx_std_20)
conframe_frame_options(conframe_explain)

# Each program links the explain frame whole, ahead of its platform layer,
# so that none of the shipped frame's objects, which the layer brings
# along, is needed.
foreach(program IN LISTS CONFRAME_PROGRAMS)
  add_executable(explain_${program} ${program}/${program}.cpp)
  target_link_libraries(explain_${program} PRIVATE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,conframe_explain>" ${conframe_programs_link})
  set_target_properties(explain_${program} PROPERTIES
    OUTPUT_NAME ${program} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/explain)
  conframe_warnings(explain_${program})
endforeach()
