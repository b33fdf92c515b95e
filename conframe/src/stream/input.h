// Standard input as a text stream: a 512-byte buffer taken at the first
// read, carriage returns dropped, the first Ctrl-Z ending the input for
// good, and one character of push-back.
#pragma once

namespace conframe::detail::input {

inline constexpr int end_of_input = -1;

// The next character (0 to 255), or end_of_input.
int get();

// Hands one character back; the next get() returns it first.
void unget(int c);

// Forgets the stream's state, as a new process would start with.
void reset();

} // namespace conframe::detail::input
