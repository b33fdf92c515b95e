// The factors 10^8, 10^16, 10^32, ... 10^4096 from which a power of ten is
// built, one for each of the bits 3 to 12 of its exponent. 10^8 and 10^16 are
// exact; 10^32, 10^64 and 10^512 to 10^4096 are the nearest extended values;
// 10^128 is one unit in the last place below its nearest extended value and
// 10^256 two units below. The unit tests derive every entry from exact integer
// arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "conframe/detail/ext80.h"

namespace conframe::detail {

// 10^0 .. 10^7, all exact.
inline constexpr std::array<std::uint64_t, 8> pow10_small = {1u,      10u,      100u,       1'000u,
                                                             10'000u, 100'000u, 1'000'000u, 10'000'000u};

inline constexpr int pow10_first_factor_bit = 3;

// pow10_factors[i] is 10^(2^(i + 3)).
inline constexpr std::array<ext80, 10> pow10_factors = {{
    {0xBEBC200000000000u, 0x4019}, // 10^8
    {0x8E1BC9BF04000000u, 0x4034}, // 10^16
    {0x9DC5ADA82B70B59Eu, 0x4069}, // 10^32
    {0xC2781F49FFCFA6D5u, 0x40D3}, // 10^64
    {0x93BA47C980E98CDFu, 0x41A8}, // 10^128, nearest less one unit
    {0xAA7EEBFB9DF9DE8Cu, 0x4351}, // 10^256, nearest less two units
    {0xE319A0AEA60E91C7u, 0x46A3}, // 10^512
    {0xC976758681750C17u, 0x4D48}, // 10^1024
    {0x9E8B3B5DC53D5DE5u, 0x5A92}, // 10^2048
    {0xC46052028A20979Bu, 0x7525}, // 10^4096
}};

// The largest n for which 10^n is finite in the extended format.
inline constexpr std::int32_t pow10_max_finite = 4932;

} // namespace conframe::detail
