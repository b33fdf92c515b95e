#include "ext80_parts.h"

namespace conframe::detail {
namespace {

struct root_remainder {
    std::uint64_t root;
    u128 remainder;
};

// floor(sqrt(n)) and n - root^2 for n >= 2^126, two radicand bits per step.
root_remainder integer_sqrt(u128 n)
{
    u128 remainder{0, 0};
    std::uint64_t root = 0;
    for (int i = 0; i < 64; ++i) {
        remainder = shift_left(remainder, 2);
        remainder.lo |= n.hi >> 62;
        n = shift_left(n, 2);
        u128 const trial{root >> 62, (root << 2) | 1};
        root <<= 1;
        if (!less(remainder, trial)) {
            remainder = sub(remainder, trial);
            root |= 1;
        }
    }
    return root_remainder{root, remainder};
}

} // namespace

ext80 ext_sqrt(ext80 a, unsigned& flags)
{
    ext_class const c = classify(a);
    if (is_nan_like(c)) {
        return propagate_nan(a, flags);
    }
    if (c == ext_class::zero) {
        return a;
    }
    if (ext_sign(a)) {
        flags |= fl_invalid;
        return ext_indefinite;
    }
    if (c == ext_class::infinity) {
        return a;
    }
    if (c == ext_class::denormal) {
        flags |= fl_denormal;
    }

    // value = sig/2^63 * 2^e; make e even by doubling the mantissa, so the
    // radicand sig * 2^63 (or sig * 2^64) lies in [2^126, 2^128) and its
    // integer root carries 64 bits.
    unpacked const x = unpack(a);
    std::int32_t const e = x.exp - ext_bias;
    bool const odd = (e & 1) != 0;
    u128 const radicand = odd ? u128{x.sig, 0} : u128{x.sig >> 1, x.sig << 63};
    root_remainder const r = integer_sqrt(radicand);
    // The root is never exactly halfway: the true root exceeds root + 1/2
    // exactly when the remainder exceeds the root.
    bool const above_half = r.remainder.hi != 0 || r.remainder.lo > r.root;
    bool const inexact = r.remainder.hi != 0 || r.remainder.lo != 0;
    std::uint64_t const extra = (above_half ? integer_bit : 0) | (inexact ? 1u : 0u);
    std::int32_t const half_e = (e - (odd ? 1 : 0)) / 2;
    return round_pack(false, half_e + ext_bias, r.root, extra, flags);
}

} // namespace conframe::detail
