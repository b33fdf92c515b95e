#include <bit>

#include "decimal_in/decimal_value.h"

namespace conframe::detail {

namespace {

constexpr std::uint32_t single_sign_bit = single_bits::sign_bit;
constexpr std::uint32_t single_infinity = single_bits::infinity;

// Binary exponents of the magnitudes that the store treats apart.
constexpr int saturating_exponent = 128; // 2^128 and above: infinity
constexpr int truncating_exponent = 127; // [2^127, 2^128): toward zero
constexpr int smallest_kept_exponent = -149;

// For a finite nonzero v: the integer b with 2^b <= |v| < 2^(b+1). An
// exponent field of 0 stands for 1 - bias, as for a denormal.
int binary_exponent(ext80 v)
{
    const int field = v.sign_exp & ext_exp_special;
    return (field == 0 ? 1 : field) - ext_bias - std::countl_zero(v.sig);
}

} // namespace

std::uint32_t store_read_single(ext80 v)
{
    unsigned ignored = 0;
    const std::uint32_t sign = ext_sign(v) ? single_sign_bit : 0u;
    if ((v.sign_exp & ext_exp_special) == ext_exp_special) return ext_to_f32(v, rounding::nearest_even, ignored);
    if (v.sig == 0) return sign;
    const int exponent = binary_exponent(v);
    if (exponent >= saturating_exponent) return sign | single_infinity;
    if (exponent == truncating_exponent) return ext_to_f32(v, rounding::toward_zero, ignored);
    if (exponent < smallest_kept_exponent) return sign;
    return ext_to_f32(v, rounding::nearest_even, ignored);
}

} // namespace conframe::detail
