// The host's 80-bit floating-point hardware as the oracle for the frame's
// software extended arithmetic and for the values the frame derives from it.
#pragma once

#include <cstdint>

#include "conframe/detail/ext80.h"

namespace fuzz::x87 {

enum class operation { add, subtract, multiply, divide, square_root, to_single, to_double };

struct outcome {
    conframe::detail::ext80 value; // the extended result (add .. square_root)
    std::uint64_t narrow = 0;      // the single or double bits (to_single, to_double)
    unsigned flags = 0;            // the status word's exception bits
};

// One operation on the hardware, every exception masked, rounding to
// nearest with the 64-bit significand.
outcome run(operation op, conframe::detail::ext80 a, conframe::detail::ext80 b);

// The value typed as M x 10^k, k = E + P - D, formed as the reading rules
// say: 10^(n mod 8) times the factors for bits 3 to 12 of n, each product
// rounded, then one multiplication or division. Sets `overflows` when the
// value leaves the extended range.
long double typed_value(std::uint64_t m, std::int64_t k, bool& overflows);

// The single-precision bits that reading stores for v (finite or infinite).
std::uint32_t stored_single(long double v);

} // namespace fuzz::x87
