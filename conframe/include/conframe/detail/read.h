// The formatted read as the frame implements it: the targets with the
// conversions that fill them, and the call scan() makes.
#pragma once

#include <cstddef>
#include <string_view>

namespace conframe::detail {

// How one directive of a formatted read ended.
enum class read_status { assigned, no_match, end_of_input };

// One target of a formatted read, with the conversion that fills it: a
// program links only the conversions it reads with.
struct read_slot {
    void* target = nullptr;
    read_status (*convert)(void* target) = nullptr;
};

// "%d" into an `Int`: blanks, an optional sign, decimal digits accumulated
// as an unsigned 32-bit number that saturates, and the low 16 bits stored.
read_status read_integer(void* target);
// "%c" into a `Char`: the next character whatever it is; at end of input
// the byte 255.
read_status read_character(void* target);
// "%f" into a `Single`.
read_status read_real(void* target);

int read_formatted(std::string_view format, const read_slot* slots, std::size_t count);

} // namespace conframe::detail
