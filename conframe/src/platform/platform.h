// Everything the frame asks of the host: reading and writing handles, the
// device test, ignoring a broken pipe, and ending the process.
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

// A write to a pipe whose reader has gone, or to a file at the host's
// file-size limit (a stop's message on a redirected standard error), must
// fail, not end the process.
void ignore_broken_pipe();

[[noreturn]] void end_process(int status);

} // namespace conframe::detail::platform
