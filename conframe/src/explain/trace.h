// The trace: JSON lines, one event per line, written to the handle the
// caller named on the command line (arguments.h) and to nowhere else, so
// that standard output and standard error stay exactly what the shipped
// program writes. Events are gathered in a buffer and written out when it
// fills, before standard input is read, and when the run ends.
#pragma once

#include <conframe/detail/explain.h>

#include <cstdint>
#include <string_view>

namespace conframe::detail::explain::trace {

// The trace goes to this handle from now on; without a call, nowhere.
void write_to(int handle);

// Opens an event: its place and its op.
void begin(where at, const char* op);
// The place of the event opened last.
where last_place();
// A member of the open event; each is followed by exactly one value.
void key(const char* name);
void text(std::string_view bytes);
void number(std::int64_t n);
void boolean(bool b);
void null();
void value_of(value v);
// The conditions an operation raised, and whether its result is exact.
void conditions(unsigned flags);
void end();
// An object inside the open event, and its end.
void open_object();
void close_object();

// Characters of a value being written, as they stand.
void raw(char c);
void raw(std::string_view s);

// Writes out what the buffer holds.
void flush();

} // namespace conframe::detail::explain::trace
