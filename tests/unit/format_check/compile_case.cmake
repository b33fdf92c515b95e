# Compiles one case of formats.cpp and judges the compiler's answer.
#   EXPECT=compiles  the case must compile.
#   EXPECT=rejected  the case must fail to compile, and for the expected
#                    reason alone: every error the compiler reports (its
#                    diagnostic lines up to the next error; the quoted source
#                    lines are not read, as they may show any text) must
#                    match the regular expression REASON.
# COMPILER, SOURCE, INCLUDE and CASE name what is compiled.
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -DCASE=${CASE} -I${INCLUDE} ${SOURCE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "case ${CASE} does not compile:\n${output}")
  endif()
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiles, but it must be rejected")
endif()

string(REPLACE ";" "," lines "${output}")
string(REPLACE "\n" ";" lines "${lines}")
set(errors 0)
set(in_error FALSE)
set(explained FALSE)
foreach(line IN LISTS lines)
  # A diagnostic line starts with its place, file:line:column.
  if(NOT line MATCHES "^[^ ]+:[0-9]+:[0-9]+: ")
    continue()
  endif()
  if(line MATCHES ": (fatal )?error: ")
    if(in_error AND NOT explained)
      break()
    endif()
    math(EXPR errors "${errors} + 1")
    set(in_error TRUE)
    set(explained FALSE)
  endif()
  if(in_error AND line MATCHES "${REASON}")
    set(explained TRUE)
  endif()
endforeach()
if(errors EQUAL 0 OR NOT explained)
  message(FATAL_ERROR "case ${CASE} fails to compile, but not only because of ${REASON}:\n${output}")
endif()
