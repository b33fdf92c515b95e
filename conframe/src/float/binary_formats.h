// Moving values between the extended format and the IEEE single and double
// formats, whose encodings differ only in field widths.
#pragma once

#include "ext80_parts.h"

#include <cstdint>

namespace conframe::detail {

struct binary_encoding {
    binary_format format;
    int fraction_bits;
    int exponent_bits;
    std::int32_t bias;

    constexpr std::uint64_t exponent_all_ones() const { return (std::uint64_t{1} << exponent_bits) - 1; }
};

inline constexpr binary_encoding single_encoding{single_format, single_bits::fraction_bits, single_bits::exponent_bits,
                                                 single_bits::bias};
inline constexpr binary_encoding double_encoding{double_format, double_bits::fraction_bits, double_bits::exponent_bits,
                                                 double_bits::bias};

// Exact; raises fl_denormal for a subnormal, fl_invalid for a signalling NaN
// (delivered quieted).
ext80 widen(std::uint64_t bits, binary_encoding encoding, unsigned& flags);

// One rounding; raises fl_overflow, fl_underflow, fl_inexact, and fl_invalid
// for a signalling NaN or unsupported operand.
std::uint64_t narrow(ext80 a, binary_encoding encoding, rounding mode, unsigned& flags);

} // namespace conframe::detail
