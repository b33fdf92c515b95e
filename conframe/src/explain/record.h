// What the explain build's rooms tell the record beyond the operations of
// the types (conframe/detail/explain.h): the characters a formatted read
// takes and hands back, the text a formatted write produces, and how the
// run ends. Each call ends in an event of the trace (trace.h).
#pragma once

#include <conframe/detail/directive.h>
#include <conframe/detail/read.h>
#include <conframe/detail/write.h>

#include <cstddef>
#include <string_view>

namespace conframe::detail::explain {

// Standard input is about to be read, which may wait: the trace so far is
// written out first.
void waiting_for_input();
// A character a read took from standard input, or end_of_input.
void took(int c);
// The character the read handed back.
void handed_back(int c);
// The field reached its limit of characters.
void field_filled();
// A conversion of the read begins.
void conversion_begins(std::string_view directive_text, char letter, const void* target);
// A fault stop came during the conversion under way, if there is one.
void fault_during_read();
// One directive of the read is done: a conversion, with the target it
// filled, or a literal character.
void conversion_read(std::string_view directive_text, char letter, read_status status, const void* target);
void literal_read(char literal, read_status status);

// A character a write produced.
void wrote(char c);
// Where the text of the conversion about to be written begins.
std::size_t written_so_far();
// A conversion of the write has produced its text, from `start` on.
void conversion_written(std::string_view directive_text, const write_value& v, std::size_t start);
// The write is done.
void write_done(std::string_view format);

// The floating-point fault stop, with its message's text.
void stopped(const char* condition);
// "Abnormal program termination".
void aborted();
// The process ends with this status; the trace is written out.
void finished(int status);

} // namespace conframe::detail::explain
