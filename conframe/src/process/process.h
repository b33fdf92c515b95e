// Start-up and the ways a program ends.
#pragma once

#include <cstddef>

namespace conframe::detail {

// Start-up, the one call of the program's main, and the normal end. The
// environment is measured text by text.
[[noreturn]] void run(char** environment);

// The same for an environment as the Linux kernel hands it to a new
// process: one block of texts, each right after the one before, and a list
// the kernel built by stepping from each text to the next by its length.
// Only the last text is read to measure it.
[[noreturn]] void run_laid_out(char** environment);

// The same for a host that has measured the environment already: the total
// bytes with each text's terminating zero, and the count of texts.
[[noreturn]] void start_with_size(std::size_t bytes, std::size_t entries);

// The normal end: writes out what the standard streams hold, then ends.
[[noreturn]] void exit(int status);

// The immediate end: output still held in a buffer is lost.
[[noreturn]] void _exit(int status);

// "Abnormal program termination" straight to handle 2, then status 3.
[[noreturn]] void abort();

} // namespace conframe::detail
