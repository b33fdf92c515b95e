#include "binary_formats.h"

namespace conframe::detail {

// Every single is a double, so a normal one only moves its fields: the
// exponent to the double's bias, the fraction to the top of the double's.
// The other classes take the way through extended, which defines them.
std::uint64_t f64_from_f32(std::uint32_t bits, unsigned& flags)
{
    std::uint32_t const exp = (bits >> single_bits::fraction_bits) & single_bits::exponent_all_ones;
    if (exp - 1u < single_bits::exponent_all_ones - 1u) [[likely]] {
        constexpr int single_sign_at = single_bits::fraction_bits + single_bits::exponent_bits;
        constexpr int double_sign_at = double_bits::fraction_bits + double_bits::exponent_bits;
        std::uint64_t const sign = std::uint64_t{bits >> single_sign_at} << double_sign_at;
        std::uint64_t const fraction = bits & single_bits::fraction_mask;
        constexpr unsigned rebias = double_bits::bias - single_bits::bias;
        constexpr int widening = double_bits::fraction_bits - single_bits::fraction_bits;
        return sign | (std::uint64_t{exp + rebias} << double_bits::fraction_bits) | (fraction << widening);
    }
    return ext_to_f64(ext_from_f32(bits, flags), rounding::nearest_even, flags);
}

} // namespace conframe::detail
