#include "decimal_out/decimal_exponent.h"

#include <bit>

#include "decimal_out/power_of_ten_bits.h"

namespace conframe::detail {

namespace {

// Sign of a - 10^j, exactly: -1, 0 or 1.
int compare_with_pow10(binary_magnitude a, int j)
{
    // Every double lies above 10^-324 and below 10^310.
    if (j < pow10_parts_min) return 1;
    if (j > pow10_parts_max) return -1;
    const int lead = 63 - std::countl_zero(a.f);
    const pow10_binary power = pow10_parts(j);
    const int exp = a.e + lead;
    if (exp != power.exp) return exp < power.exp ? -1 : 1;
    // Same binary exponent: compare the significands at 64 bits. a's is an
    // integer there, the power's truncated one is below or at the power; so
    // above it means above the power, and equal to it means below the power
    // unless the power is exact.
    const std::uint64_t sig = a.f << (63 - lead);
    if (sig != power.sig) return sig < power.sig ? -1 : 1;
    return power.exact ? 0 : -1;
}

} // namespace

int decimal_exponent(binary_magnitude a)
{
    // 2^b <= a < 2^(b+1); 78913 / 2^18 is log10(2) rounded down, so the
    // estimate is floor(log10(a)) + 1 or one below it over the whole range
    // of doubles; one exact comparison settles it.
    const int b = a.e + 63 - std::countl_zero(a.f);
    const int estimate = ((b * 78913) >> 18) + 1;
    return compare_with_pow10(a, estimate) >= 0 ? estimate + 1 : estimate;
}

} // namespace conframe::detail
