// The encodings of the extended, double and single formats, written once:
// the sign bits, the exponent fields and their biases, the all-ones
// exponent of infinities and NaNs, and the significand bits every room
// that takes a value apart names. Internal to the frame.
#pragma once

#include <cstdint>

namespace conframe::detail {

// Extended: a 16-bit sign and exponent field, a 64-bit significand with
// its integer bit explicit.
inline constexpr std::uint16_t ext_sign_bit = 0x8000u;
inline constexpr std::int32_t ext_exp_special = 0x7FFF; // the all-ones exponent; also the field's mask
inline constexpr std::int32_t ext_exp_max_finite = ext_exp_special - 1;
inline constexpr std::int32_t ext_bias = 16383;
inline constexpr std::uint64_t integer_bit = 0x8000'0000'0000'0000u;
inline constexpr std::uint64_t quiet_bit = 0x4000'0000'0000'0000u;

// The IEEE binary formats: a sign bit on top, then the exponent field,
// then the fraction.
template <class Bits, int FractionBits, int ExponentBits> struct ieee_encoding {
    using bits = Bits;
    static constexpr int fraction_bits = FractionBits;
    static constexpr int exponent_bits = ExponentBits;
    static constexpr std::int32_t bias = (1 << (ExponentBits - 1)) - 1;
    static constexpr std::uint32_t exponent_all_ones = (1u << ExponentBits) - 1u;
    static constexpr Bits sign_bit = Bits{1} << (FractionBits + ExponentBits);
    static constexpr Bits fraction_mask = (Bits{1} << FractionBits) - 1u;
    static constexpr Bits quiet_bit = Bits{1} << (FractionBits - 1);
    static constexpr Bits infinity = Bits{exponent_all_ones} << FractionBits;
};

using double_bits = ieee_encoding<std::uint64_t, 52, 11>;
using single_bits = ieee_encoding<std::uint32_t, 23, 8>;
static_assert(double_bits::bias == 1023 && single_bits::bias == 127);
static_assert(single_bits::infinity == 0x7F80'0000u && double_bits::sign_bit == 0x8000'0000'0000'0000u);

} // namespace conframe::detail
