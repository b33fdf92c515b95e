// Start-up and the ways a program ends.
#pragma once

namespace conframe::detail {

// Start-up, the one call of the program's main, and the normal end.
[[noreturn]] void run(char** environment);

// The normal end: writes out what the standard streams hold, then ends.
[[noreturn]] void exit(int status);

// The immediate end: output still held in a buffer is lost.
[[noreturn]] void _exit(int status);

// "Abnormal program termination" straight to handle 2, then status 3.
[[noreturn]] void abort();

} // namespace conframe::detail
