# How the frame and its platform layers are compiled: once per build
# directory, as the shipped programs need them, and the same objects serve
# the programs, the tests, the fuzz targets and the installed package.
#
# Nothing in the frame throws, looks up a type at run time or unwinds, and
# a static program carries no C++ runtime: no exceptions, no RTTI, no
# unwind tables, no guarded statics, no stack protector. Position-
# independent code links into the position-independent programs a hosted
# system builds by default, and into the static ones of the Linux layer.
# A section per function and per object lets a program's link keep only
# what it reaches.
#
# The size budget, which the frame's sources name where it decides them: a
# run executes its code once, cold, and every page the kernel maps for it
# costs start-up a page fault, as much as a few thousand instructions. So a
# program's code and constants take no page more than the work it does
# needs (a program that prints no real carries no real-number code), and a
# run's stack stays within the pages start-up touches anyway. An optimised
# build stops at -O2, without -O3's unrolled and duplicated code, and packs
# the code without alignment padding.
set(CONFRAME_RUNTIME_FREE_OPTIONS
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-threadsafe-statics -fno-stack-protector)
set(CONFRAME_SIZE_OPTIONS
  $<$<CONFIG:Release>:-O2>
  -falign-functions=1 -falign-loops=1
  $<$<CXX_COMPILER_ID:GNU>:-falign-jumps=1 -falign-labels=1>)

function(conframe_frame_options target)
  target_compile_options(${target} PRIVATE
    ${CONFRAME_RUNTIME_FREE_OPTIONS} ${CONFRAME_SIZE_OPTIONS}
    -fPIE -ffunction-sections -fdata-sections)
  conframe_warnings(${target})
endfunction()
