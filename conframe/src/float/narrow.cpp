/*
 * Converts an extended value to a narrower encoding. Zeros, infinities, NaNs and unsupported
 * inputs are encoded directly, while normals and denormals are unpacked, rounded once by
 * round_to_format and then re-biased into the target's fields.
 */
#include "binary_formats.h"

namespace conframe::detail {
namespace {

std::uint64_t encode(bool sign, std::uint64_t exp, std::uint64_t fraction, binary_encoding encoding)
{
    const int fraction_bits = encoding.fraction_bits;
    return (std::uint64_t{sign} << (fraction_bits + encoding.exponent_bits)) | (exp << fraction_bits) | fraction;
}

std::uint64_t encode_rounded(rounded r, binary_encoding encoding)
{
    // Infinity arrives as max_exp + 1. Overflow toward zero arrives as the largest finite value
    // instead and takes the path below.
    if (r.exp > encoding.format.max_exp) {
        return encode(r.sign, encoding.exponent_all_ones(), 0, encoding);
    }
    // Drops the integer bit and brings bit 62 to the top of the fraction, for a double by shifting
    // 63 - 52 = 11 places. Rounding has already cleared the bits shifted out.
    std::uint64_t const fraction = (r.sig & ~integer_bit) >> (63 - encoding.fraction_bits);
    // A subnormal result (integer bit clear) has exponent field 0.
    std::uint64_t const exp =
        (r.sig & integer_bit) != 0 ? static_cast<std::uint64_t>(r.exp - ext_bias + encoding.bias) : 0;
    return encode(r.sign, exp, fraction, encoding);
}

} // namespace

std::uint64_t narrow(ext80 a, binary_encoding encoding, rounding mode, unsigned& flags)
{
    std::uint64_t const all_ones = encoding.exponent_all_ones();
    const int fraction_bits = encoding.fraction_bits;
    const bool sign = ext_sign(a);
    if (!is_normal(a)) [[unlikely]] {
        switch (classify(a)) {
        case ext_class::unsupported:
            flags |= fl_invalid;
            // The input's sign and payload are discarded: the result is negative with only the top
            // fraction bit set.
            return encode(true, all_ones, std::uint64_t{1} << (fraction_bits - 1), encoding);
        case ext_class::signaling_nan: flags |= fl_invalid; [[fallthrough]];
        case ext_class::quiet_nan:
            // The top of the payload survives; the quiet bit is its first bit.
            return encode(sign, all_ones, ((a.sig | quiet_bit) & ~integer_bit) >> (63 - fraction_bits), encoding);
        case ext_class::infinity: return encode(sign, all_ones, 0, encoding);
        case ext_class::zero: return encode(sign, 0, 0, encoding);
        // Only denormals land here, and they are rounded like normals.
        default: break;
        }
    }
    const unpacked x = unpack(a);
    return encode_rounded(round_to_format(x.sign, x.exp, x.sig, 0, encoding.format, mode, flags), encoding);
}

} // namespace conframe::detail
