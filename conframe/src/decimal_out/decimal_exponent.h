// The number of decimal digits ahead of the point of a double, found exactly.
#pragma once

#include <cstdint>

namespace conframe::detail {

// A finite nonzero double magnitude, f x 2^e exactly (f an integer).
struct binary_magnitude {
    std::uint64_t f;
    int e;
};

// The integer E with 10^(E-1) <= a < 10^E: 1 for 5, 0 for 0.5, -1 for 0.05.
int decimal_exponent(binary_magnitude a);

} // namespace conframe::detail
