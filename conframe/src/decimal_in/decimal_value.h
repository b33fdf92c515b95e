// Forming the extended value of a typed decimal number, and storing a read
// value into its single-precision target.
#pragma once

#include <cstdint>

#include "conframe/detail/ext80.h"

namespace conframe::detail {

// What the lexer of a real-number field found.
struct decimal_digits {
    bool negative;   // the typed sign
    std::uint64_t m; // M: the first (at most 18) significant digits as an integer; 0 when no nonzero digit was typed
    int count;       // D: the number of digits in M (0 when no nonzero digit)
    std::int32_t
        point; // P: significant digits ahead of the point; for a number below 1, minus the zeros between the point and the first significant digit
    std::int32_t exponent; // E as typed, already saturated by the lexer to +-1'000'000'000
};

// The extended value M x 10^k (k = E + P - D) by one multiplication or
// division rounded to nearest even, the sign applied last, so that -0 gives
// negative zero.
// - No nonzero digit: zero, whatever the exponent.
// - E above 4932: the largest finite extended value; E below -4932: zero.
// - 10^|k| beyond 10^4932 is infinite: the value is infinity (k > 0) or zero
//   (k < 0), and nothing is added to flags.
// flags gets fl_overflow with fl_inexact when M x 10^k exceeds the extended
// range (2e4932 does), and the inexact and underflow conditions of the one
// multiplication or division; forming the power of ten adds nothing.
ext80 decimal_to_ext(const decimal_digits& d, unsigned& flags);

// 10^n for n >= 0: 10^(n mod 8) multiplied, in increasing order, by the
// factors of decimal_in/power_of_ten_factors.h for the bits 3 to 12 of n that are set,
// every product rounded to nearest even; infinity for n > 4932.
// flags gets the inexact condition of the products (nothing can overflow).
ext80 pow10_ext(std::int32_t n, unsigned& flags);

// The single-precision pattern stored for a read value:
// infinity or NaN unchanged; a magnitude of 2^128 or more, infinity; from
// 2^127 up to 2^128, truncated toward zero; zero with its sign; above zero
// and below 2^-149, zero with the value's sign; otherwise rounded to nearest
// even as every store to single precision. Raises nothing.
std::uint32_t store_read_single(ext80 v);

} // namespace conframe::detail
