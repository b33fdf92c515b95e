# Fails when the README has more than MOST lines: it is what a newcomer
# reads first, and the rest stands behind its links.
#
#   cmake -DREADME=FILE -DMOST=N -P readme_length.cmake
file(READ ${README} text)
string(REGEX MATCHALL "\n" ends "${text}")
list(LENGTH ends lines)
if(lines GREATER MOST)
  message(FATAL_ERROR "${README} has ${lines} lines, more than ${MOST}: move what a newcomer can do without into docs/")
endif()
message(STATUS "${README}: ${lines} lines of at most ${MOST}")
