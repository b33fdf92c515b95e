/*
 * Re-biases a narrower encoding into extended form without rounding. Infinities and NaNs keep
 * their sign, signalling NaNs are made quiet, and denormals are normalized, since the extended
 * exponent reaches far enough down.
 */
#include "binary_formats.h"

namespace conframe::detail {

ext80 widen(std::uint64_t bits, binary_encoding encoding, unsigned& flags)
{
    const int fraction_bits = encoding.fraction_bits;
    std::uint64_t const fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
    std::uint64_t const all_ones = encoding.exponent_all_ones();
    std::uint64_t const exp = (bits >> fraction_bits) & all_ones;
    const bool sign = (bits >> (fraction_bits + encoding.exponent_bits)) != 0;
    // The fraction moves up to sit right below the integer bit.
    std::uint64_t const sig = fraction << (63 - fraction_bits);

    if (exp == all_ones) [[unlikely]] {
        if (fraction == 0) {
            return infinity_of(sign);
        }
        // The shift has put the top fraction bit at quiet_bit, so finding it clear means a
        // signalling NaN.
        if ((sig & quiet_bit) == 0) {
            flags |= fl_invalid;
        }
        return pack(sign, ext_exp_special, integer_bit | quiet_bit | sig);
    }
    if (exp == 0) [[unlikely]] {
        if (fraction == 0) {
            return zero_of(sign);
        }
        flags |= fl_denormal;
        const int n = count_leading_zeros(sig);
        // The smallest single has fraction 1, so sig is 2^40, n is 23 and the exponent is 1 - 127
        // + ext_bias - 23 = ext_bias - 149.
        return pack(sign, 1 - encoding.bias + ext_bias - n, sig << n);
    }
    return pack(sign, static_cast<std::int32_t>(exp) - encoding.bias + ext_bias, integer_bit | sig);
}

} // namespace conframe::detail
