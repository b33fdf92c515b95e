// Start-up and the ways a program ends.
#pragma once

namespace conframe::detail {

// Start-up, the one call of the program's main, and the normal end. The
// environment is measured text by text.
[[noreturn]] void run(char** environment);

// The same for an environment as the Linux kernel hands it to a new
// process: one block of texts, each right after the one before, and a list
// the kernel built by stepping from each text to the next by its length.
// Only the last text is read to measure it.
[[noreturn]] void run_laid_out(char** environment);

// The normal end: writes out what the standard streams hold, then ends.
[[noreturn]] void exit(int status);

// The immediate end: output still held in a buffer is lost.
[[noreturn]] void _exit(int status);

// "Abnormal program termination" straight to handle 2, then status 3.
[[noreturn]] void abort();

} // namespace conframe::detail

namespace conframe::detail::platform {

// The same for an environment handed over as one block of texts back to
// back, each ended by a zero byte, the block by an empty text (Windows).
// Every text counts, hidden ones such as "=C:=C:\\..." included.
[[noreturn]] void start_with_block(const char* block);

} // namespace conframe::detail::platform
