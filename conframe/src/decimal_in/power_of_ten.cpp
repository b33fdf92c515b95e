#include "decimal_in/decimal_value.h"
#include "decimal_in/power_of_ten_factors.h"

namespace conframe::detail {

ext80 pow10_ext(std::int32_t n, unsigned& flags)
{
    if (n > pow10_max_finite) return ext_positive_infinity;
    const auto bits = static_cast<std::uint32_t>(n);
    ext80 power = ext_from_u64(pow10_small[bits % 8u]);
    // Up to the highest bit set only: the common small exponents take no
    // multiplication and no pass over the factors.
    for (std::size_t i = 0; (bits >> (i + pow10_first_factor_bit)) != 0; ++i) {
        if ((bits >> (i + pow10_first_factor_bit)) & 1u) power = ext_mul(power, pow10_factors[i], flags);
    }
    return power;
}

} // namespace conframe::detail
