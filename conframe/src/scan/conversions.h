// The integer and character conversions of a formatted read.
#pragma once

#include <conframe/io.h>

namespace conframe::detail::scan {

// "%d": blanks, an optional sign, decimal digits accumulated as an unsigned
// 32-bit number that saturates, and the low 16 bits stored.
read_status read_integer(Int* target);

// "%c": the next character whatever it is; at end of input the byte 255.
read_status read_character(Char* target);

} // namespace conframe::detail::scan
