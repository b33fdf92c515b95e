// The powers of ten a double can lie next to, 10^-323 to 10^309, in binary:
// 10^j = s x 2^(c - 63) + a rest below one unit of s, with s in [2^63, 2^64)
// and c = floor(log2(10^j)). Only 10^0 to 10^27 are exact: their odd part
// 5^j fits in 64 bits.
#pragma once

#include <cstdint>

namespace conframe::detail {

inline constexpr int pow10_parts_min = -323;
inline constexpr int pow10_parts_max = 309;
inline constexpr int pow10_exact_max = 27;

struct pow10_binary {
    std::uint64_t sig; // s, truncated
    int exp;           // c
    bool exact;        // no rest
    bool rounds_up;    // j >= 0 and the rest is more than half a unit
};

// Precondition: pow10_parts_min <= j <= pow10_parts_max.
pow10_binary pow10_parts(int j);

// base^n, for a power below 2^64. Formed by multiplication, once a
// conversion, rather than read from a table: the size budget.
constexpr std::uint64_t small_power(std::uint64_t base, int n)
{
    std::uint64_t power = 1;
    for (int i = 0; i < n; ++i) power *= base;
    return power;
}

} // namespace conframe::detail
