// The seam between the frame and a host. The frame asks a host for what is
// declared first: reading and writing handles, the device test, ignoring a
// broken pipe, and ending the process; a platform layer defines them. The
// start-up hand-overs at the end are defined by the frame: a layer's entry
// point calls exactly one of them, once, with the environment in the form
// its host gives it.
#pragma once

#include <cstddef>

namespace conframe::detail::platform {

// Reads up to n bytes; a read that a signal interrupted is retried, and a
// handle that has no data yet ("try again" on a non-blocking handle) is
// waited on until data comes, never polled in a loop and never taken for
// the end. Returns the count read, 0 at end of file, or a negative value on
// any other error.
long read_some(int fd, void* buffer, std::size_t n);

// Writes all n bytes, going on after a signal, a partial write or a handle
// that would block. A wait for a handle to take more lasts a second at
// most before the write is tried again, so that a reader that stopped
// reading without a sign shows as the host's error. Returns the count the
// handle took: less than n only after an error or a write that made no
// progress.
std::size_t write_all(int fd, const void* buffer, std::size_t n);

// A regular file is of the kind other; telling one also makes a write that
// would take it past the host's file-size limit fail from then on rather
// than end the process. The limit applies to regular files alone, so
// telling a pipe or a device costs nothing more.
enum class handle_kind { character_device, pipe_or_socket, other };
handle_kind kind_of(int fd);

// A write to a pipe whose reader has gone must fail, not end the process.
void ignore_broken_pipe();

// What a stop calls before its message, whatever standard error is: a
// write to a pipe whose reader has gone, or to a file at the host's
// file-size limit, must fail, not end the process.
void ignore_write_signals();

[[noreturn]] void end_process(int status);

// Start-up, the one call of the program's main, and the normal end.

// The environment as a list of texts, measured text by text.
[[noreturn]] void start_with_list(char** environment);

// The list as the Linux kernel lays it out: texts back to back, each right
// after the one before, so only the last is read to measure it.
[[noreturn]] void start_with_laid_out_list(char** environment);

// One block of texts back to back, each ended by a zero byte, the block by
// an empty text; every entry counts, hidden ones (a name starting with '=')
// included.
[[noreturn]] void start_with_block(const char* block);

// Sizes the host has measured already: the total bytes with each text's
// zero, and the count of texts.
[[noreturn]] void start_with_size(std::size_t bytes, std::size_t entries);

// The memory the host gave cannot hold the static data and the stack: the
// start-up failure, taken before anything of the frame is set up.
[[noreturn]] void start_without_memory();

} // namespace conframe::detail::platform
