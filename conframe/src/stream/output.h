// Standard output and standard error as text streams: each line feed
// reaches the handle as carriage return and line feed. Standard output
// decides at its first character whether handle 1 is a character device
// (then every character is written at once) or not (then characters collect
// in a 512-character buffer); standard error is never buffered.
#pragma once

#include <cstddef>
#ifdef CONFRAME_EXPLAIN
#include <string_view>
#endif

namespace conframe::detail::output {

void put(char c);

// Writes out what the buffer holds (the normal end).
void write_out();

// True once a write or write-out to a handle that is not a character device
// did not complete.
bool failed();

void error_put(char c);

#ifdef CONFRAME_EXPLAIN
// The text standard output holds in its buffer, not yet written out.
std::string_view held_text();
#endif

// Forgets the stream's state, as a new process would start with.
void reset();

// The bytes the buffer's expanded copy holds, for the unit tests: no write
// can show a copy a few bytes short, which overruns into the stream's own
// padding.
extern const std::size_t expanded_capacity;

} // namespace conframe::detail::output
