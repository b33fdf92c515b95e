// The arithmetic of the reading model: the value a real number's digits
// stand for, worked out on the host's 80-bit hardware as reading does it.
#pragma once

#include <cstdint>

namespace fuzz::reading {

// The value typed as M x 10^k, k = E + P - D, formed as the reading rules
// say: 10^(n mod 8) times the factors for bits 3 to 12 of n, each product
// rounded, then one multiplication or division. Sets `overflows` when the
// value leaves the extended range.
long double typed_value(std::uint64_t m, std::int64_t k, bool& overflows);

// The single-precision bits that reading stores for v (finite or infinite).
std::uint32_t stored_single(long double v);

} // namespace fuzz::reading
