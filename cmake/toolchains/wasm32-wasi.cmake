# WebAssembly on WASI preview 1 with Debian's Clang and wasm-ld. The programs
# link no C library and no C++ runtime: the standard C++ headers come from
# Debian's wasm32 libc++ package for their types and templates only, and
# everything compiled here does without exceptions, RTTI and guarded statics.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -fno-threadsafe-statics")
# A program is fetched before it runs, so it is made as small as the
# compiler can: -Oz comes after every option of the frame's own, whose -O2
# is a choice for code mapped from a disk (-Oz takes a tenth off quadroot).
set(CMAKE_CXX_COMPILE_OBJECT "<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -Oz -o <OBJECT> -c <SOURCE>")
# Platform/WASI.cmake beside this file tells CMake the rest of the system.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The compiler check links no program: there is no start file to link with.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run here through Node.js's WASI.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wasi-run)
