// A failed check ends the fuzz run with a message; libFuzzer keeps the
// input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace fuzz {

// (Clang 14 has no std::source_location; its builtins serve.)
// `what` is the message, or a function that makes it (only on failure).
template <class Message>
void require(bool holds, const Message& what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (holds) return;
    std::string text;
    if constexpr (std::is_invocable_v<Message>) text = what();
    else text = what;
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, text.c_str());
    std::abort();
}

} // namespace fuzz
