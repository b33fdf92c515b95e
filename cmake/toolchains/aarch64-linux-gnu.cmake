# 64-bit ARM Linux with Debian's cross compiler.  The programs and tests run
# here under user-mode emulation, with the target's C library taken from the
# cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CONFRAME_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the target's side only, so a host-only
# library (GMP, MPFR) is not found rather than linked for the wrong processor.
# CONFRAME_AARCH64_GTEST_ROOT names where GoogleTest was installed for the
# target.
set(CMAKE_FIND_ROOT_PATH ${CONFRAME_AARCH64_SYSROOT})
if(CONFRAME_AARCH64_GTEST_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CONFRAME_AARCH64_GTEST_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The unit tests start through the target's dynamic loader, given the
# sysroot's libraries on its command line.  qemu's -L would serve as well, but
# it looks up every absolute path in the sysroot first, so a test that opens
# "/" would be handed the sysroot.  Nothing goes through the environment: a
# test that counts what a program receives must see only what it set.
set(CMAKE_CROSSCOMPILING_EMULATOR
  qemu-aarch64 ${CONFRAME_AARCH64_SYSROOT}/lib/ld-linux-aarch64.so.1
  --library-path ${CONFRAME_AARCH64_SYSROOT}/lib)
