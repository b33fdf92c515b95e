#include "fixed/nearest_pow10.h"

#include <cstddef>
#include <cstdint>

#include "fixed/big_unsigned.h"

namespace conframe::detail {

namespace {

constexpr int significand_bits = 64;
constexpr int exponent_bias = 16383;

// The top 64 bits of the number, rounded to nearest even on what lies below.
// Sets carried when the rounding overflowed into a 65th bit (the result is
// then 2^63 and the value one binary place higher).
std::uint64_t rounded_top_bits(const big_unsigned& value, std::size_t length, bool& carried)
{
    carried = false;
    if (length <= significand_bits) {
        std::uint64_t bits = 0;
        for (std::size_t i = length; i-- > 0;)
            bits = (bits << 1) | (value.bit(i) ? 1u : 0u);
        return bits << (significand_bits - length);
    }
    const std::size_t low = length - significand_bits;
    std::uint64_t bits = 0;
    for (std::size_t i = length; i-- > low;)
        bits = (bits << 1) | (value.bit(i) ? 1u : 0u);
    const bool round_bit = value.bit(low - 1);
    const bool sticky = value.any_bit_below(low - 1);
    if (round_bit && (sticky || (bits & 1u) != 0)) {
        ++bits;
        if (bits == 0) {
            carried = true;
            return std::uint64_t{1} << 63;
        }
    }
    return bits;
}

} // namespace

ext80 nearest_pow10(int n)
{
    // 10^n = 5^n x 2^n: only the odd part needs rounding.
    big_unsigned odd_part(1);
    odd_part.multiply_pow5(n);
    const std::size_t length = odd_part.bit_length();
    bool carried = false;
    const std::uint64_t sig = rounded_top_bits(odd_part, length, carried);
    const int exponent = n + static_cast<int>(length) - 1 + (carried ? 1 : 0);
    return ext80{sig, static_cast<std::uint16_t>(exponent + exponent_bias)};
}

} // namespace conframe::detail
