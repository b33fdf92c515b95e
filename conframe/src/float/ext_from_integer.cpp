/*
 * Converts integers exactly by shifting the magnitude until bit 63 is set and lowering the
 * exponent to match.
 */
#include "ext80_parts.h"

namespace conframe::detail {
namespace {

ext80 from_magnitude(bool sign, std::uint64_t magnitude)
{
    if (magnitude == 0) {
        return zero_of(false);
    }
    const int n = count_leading_zeros(magnitude);
    // For magnitude 1, n is 63, giving exponent ext_bias and significand 2^63.
    return pack(sign, ext_bias + 63 - n, magnitude << n);
}

} // namespace

ext80 ext_from_i16(std::int16_t v)
{
    const bool negative = v < 0;
    // Widening before the negation makes -32768 yield 32768, which 16 signed bits cannot hold.
    std::uint64_t const magnitude =
        negative ? static_cast<std::uint64_t>(-static_cast<std::int32_t>(v)) : static_cast<std::uint64_t>(v);
    return from_magnitude(negative, magnitude);
}

ext80 ext_from_u64(std::uint64_t v) { return from_magnitude(false, v); }

} // namespace conframe::detail
