// The fixed-point conversion of a double: its text at a given precision,
// without the padding of its field (the caller right-justifies it).
//
// Digits: with E digits ahead of the point, N = min(p + E, 18) significant
// digits come from the value: a x 10^(N-E) by one extended multiplication,
// or a / 10^(E-18) by one division when E > 18, rounded to nearest even, then
// rounded to an integer, to nearest even. The power of ten is the nearest
// extended value, exact up to 10^27. Later digits are zeros.
// Length: decimals are cut so that a text holds at most 40 digits. From 10^39
// up, where the integer part alone takes 40 digits or more, it is still
// written whole (18 significant digits, then zeros), followed by a point and
// no decimals; so the longest text, for -1.8e308, is 311 characters. A point
// is written at every precision, 0 included.
#pragma once

#include <cstddef>
#include <cstdint>

namespace conframe::detail {

// An upper bound on the text of any double at any precision up to 20.
inline constexpr std::size_t fixed_text_max = 400;

inline constexpr int fixed_precision_max = 20;

// The text of the double with these bits at precision p (0 <= p <= 20):
// "-" for a set sign bit, "+INF" "-INF" "+NAN" "-NAN" for the special values.
// Returns its length. Never writes beyond fixed_text_max bytes.
std::size_t format_fixed(std::uint64_t double_bits, int precision, char* out);

} // namespace conframe::detail
