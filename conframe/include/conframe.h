// The console frame: what a program on it needs.
//
// A program defines `void conframe::main()`; the frame starts the process,
// calls it once, and ends the process when it returns.
#pragma once

#include <conframe/integer.h>
#include <conframe/io.h>
#if __has_include(<conframe/real.h>)
#include <conframe/real.h>
#endif

namespace conframe {
void main();
}
