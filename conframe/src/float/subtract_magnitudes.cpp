/*
 * Computes |a| - |b|, where the given sign is that of the result when a is the larger, and flips
 * it when b is. Special classes are settled first; otherwise the smaller operand is shifted into
 * line with the larger and subtracted over 128 bits, leaving one rounding to round_pack.
 */
#include "add_magnitudes.h"

#include "ext80_parts.h"

#include <utility>

namespace conframe::detail {
namespace {

// Whether |x| >= |y| for finite nonzero values.
bool not_smaller(unpacked x, unpacked y) { return x.exp != y.exp ? x.exp > y.exp : x.sig >= y.sig; }

} // namespace

ext80 subtract_magnitudes(ext80 a, ext80 b, bool sign, unsigned& flags)
{
    if (!both_normal(a, b)) [[unlikely]] {
        const ext_class ca = classify(a);
        const ext_class cb = classify(b);
        if (is_nan_like(ca) || is_nan_like(cb)) {
            return propagate_nan(a, b, flags);
        }
        if (ca == ext_class::infinity && cb == ext_class::infinity) {
            flags |= fl_invalid;
            return ext_indefinite;
        }
        if (ca == ext_class::denormal || cb == ext_class::denormal) {
            flags |= fl_denormal;
        }
        if (ca == ext_class::infinity || cb == ext_class::infinity) {
            return infinity_of(ca == ext_class::infinity ? sign : !sign);
        }
        // Exact cancellation gives +0 when rounding to nearest.
        if (ca == ext_class::zero && cb == ext_class::zero) {
            return zero_of(false);
        }
        // unpack cannot normalize a zero significand, so a lone zero is handled here, with the
        // other operand passed through round_pack.
        if (ca == ext_class::zero || cb == ext_class::zero) {
            const unpacked x = unpack(cb == ext_class::zero ? a : b);
            return round_pack(cb == ext_class::zero ? sign : !sign, x.exp, x.sig, 0, flags);
        }
    }

    unpacked big = unpack(a);
    unpacked small = unpack(b);
    // Left to round_pack, a zero difference would keep the passed sign; exact cancellation must
    // give +0.
    if (big.exp == small.exp && big.sig == small.sig) {
        return zero_of(false);
    }
    if (!not_smaller(big, small)) {
        std::swap(big, small);
        sign = !sign;
    }
    // The swap has made the exponent difference nonnegative, as the unsigned cast requires.
    const sig_extra aligned = shift_right_jam(small.sig, 0, static_cast<std::uint32_t>(big.exp - small.exp));
    const u128 difference = sub(u128{big.sig, 0}, u128{aligned.sig, aligned.extra});
    return round_pack(sign, big.exp, difference.hi, difference.lo, flags);
}

} // namespace conframe::detail
