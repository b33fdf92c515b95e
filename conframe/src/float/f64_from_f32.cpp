#include "binary_formats.h"

namespace conframe::detail {

// Every single is a double, so a normal one only moves its fields: the
// exponent to the double's bias, the fraction to the top of the double's.
// The other classes take the way through extended, which defines them.
std::uint64_t f64_from_f32(std::uint32_t bits, unsigned& flags)
{
    std::uint32_t const exp = (bits >> 23) & 0xFFu;
    if (exp - 1u < 0xFEu) [[likely]] {
        std::uint64_t const sign = std::uint64_t{bits >> 31} << 63;
        std::uint64_t const fraction = bits & 0x7F'FFFFu;
        return sign | (std::uint64_t{exp + (1023u - 127u)} << 52) | (fraction << 29);
    }
    return ext_to_f64(ext_from_f32(bits, flags), rounding::nearest_even, flags);
}

} // namespace conframe::detail
