// Everything the frame asks of the host: reading and writing handles, the
// device test, ignoring a broken pipe, and ending the process.
#pragma once

#include <cstddef>

namespace conframe::detail::platform {

// Reads up to n bytes; a read that a signal interrupted is retried.
// Returns the count read, 0 at end of file, or a negative value on error.
long read_some(int fd, void* buffer, std::size_t n);

// Writes all n bytes, going on after a signal, a partial write or a handle
// that would block. Returns the count the handle took: less than n only
// after an error or a write that made no progress.
std::size_t write_all(int fd, const void* buffer, std::size_t n);

enum class handle_kind { character_device, pipe_or_socket, other };
handle_kind kind_of(int fd);

// A write to a pipe whose reader has gone must fail, not end the process.
void ignore_broken_pipe();

[[noreturn]] void end_process(int status);

} // namespace conframe::detail::platform
