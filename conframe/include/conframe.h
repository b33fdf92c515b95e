// The console frame: what a program on it needs.
//
// A program defines `void conframe::main()`; the frame starts the process,
// calls it once, and ends the process when it returns.
#pragma once

#include <conframe/detail/main.h>
#include <conframe/integer.h>
#include <conframe/io.h>
#include <conframe/real.h>
