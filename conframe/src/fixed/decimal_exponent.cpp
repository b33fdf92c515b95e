#include "fixed/decimal_exponent.h"

#include <bit>

#include "fixed/big_unsigned.h"

namespace conframe::detail {

int compare_with_pow10(binary_magnitude a, int j)
{
    // Both sides scaled to integers: f x 2^e against 10^j.
    big_unsigned lhs(a.f);
    big_unsigned rhs(1);
    if (a.e >= 0) {
        lhs.shift_left(static_cast<std::size_t>(a.e));
    } else {
        rhs.shift_left(static_cast<std::size_t>(-a.e));
    }
    if (j >= 0) {
        rhs.multiply_pow10(j);
    } else {
        lhs.multiply_pow10(-j);
    }
    return compare(lhs, rhs);
}

int decimal_exponent(binary_magnitude a)
{
    // 2^b <= a < 2^(b+1); 78913 / 2^18 is log10(2) rounded down, so the
    // estimate is floor(log10(a)) + 1 or one below it; the exact comparisons
    // settle it.
    const int b = a.e + 63 - std::countl_zero(a.f);
    int digits = ((b * 78913) >> 18) + 1;
    while (compare_with_pow10(a, digits) >= 0)
        ++digits;
    while (compare_with_pow10(a, digits - 1) < 0)
        --digits;
    return digits;
}

} // namespace conframe::detail
