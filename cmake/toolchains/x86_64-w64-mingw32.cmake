# 64-bit Windows with Debian's MinGW-w64 cross compiler. The unit tests run
# here under Wine, in a prefix of the build directory's own (created by the
# build, see conframe/platform/windows), never in the user's home.
# CONFRAME_WINDOWS_GTEST_ROOT names where GoogleTest was installed for the
# target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CONFRAME_MINGW_PREFIX /usr/x86_64-w64-mingw32)
# The POSIX thread model: GoogleTest needs std::mutex, which the win32 model
# of GCC 12 lacks. The programs use no threads and no runtime at all; the
# tests link their runtime statically, so that Wine needs no DLL beside them.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH ${CONFRAME_MINGW_PREFIX})
if(CONFRAME_WINDOWS_GTEST_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CONFRAME_WINDOWS_GTEST_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 keeps the 64-bit loader off PATH. A script of the build
# directory's own (made with the tests) runs a program through it.
find_program(CONFRAME_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(CONFRAME_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CONFRAME_WINE_RUN})

# A test executable is asked for its tests when ctest runs, not when it is
# built, so that the build never starts Wine before its prefix is made.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
