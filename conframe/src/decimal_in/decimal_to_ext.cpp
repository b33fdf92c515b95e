#include "decimal_in/decimal_value.h"
#include "decimal_in/power_of_ten_factors.h"

namespace conframe::detail {

namespace {

// A typed exponent beyond this saturates the value before any arithmetic.
constexpr std::int32_t exponent_limit = 4932;

ext80 with_sign(ext80 magnitude, bool negative) { return negative ? ext_neg(magnitude) : magnitude; }

// M x 10^k by one rounded multiplication or division. The power itself is
// formed without reporting: only the final operation's conditions count.
ext80 scaled_magnitude(std::uint64_t m, std::int64_t k, unsigned& flags)
{
    const ext80 digits = ext_from_u64(m);
    if (k == 0) return digits;
    const std::int64_t n = k > 0 ? k : -k;
    // Beyond 10^4932 the power is infinite and the result exact: no condition.
    if (n > pow10_max_finite) return k > 0 ? ext_positive_infinity : ext_positive_zero;
    unsigned power_flags = 0;
    const ext80 power = pow10_ext(static_cast<std::int32_t>(n), power_flags);
    return k > 0 ? ext_mul(digits, power, flags) : ext_div(digits, power, flags);
}

} // namespace

ext80 decimal_to_ext(const decimal_digits& d, unsigned& flags)
{
    if (d.m == 0 || d.count == 0) return with_sign(ext_positive_zero, d.negative);
    if (d.exponent > exponent_limit) return with_sign(ext_max_finite, d.negative);
    if (d.exponent < -exponent_limit) return with_sign(ext_positive_zero, d.negative);
    const std::int64_t k = std::int64_t{d.exponent} + d.point - d.count;
    return with_sign(scaled_magnitude(d.m, k, flags), d.negative);
}

} // namespace conframe::detail
