/*
 * Multiplies by adding exponents and forming the full 128-bit product of the significands, so that
 * round_pack rounds just once. Special operands are settled before the arithmetic.
 */
#include "ext80_parts.h"

namespace conframe::detail {

ext80 ext_mul(ext80 a, ext80 b, unsigned& flags)
{
    const bool sign = ext_sign(a) != ext_sign(b);
    if (!both_normal(a, b)) [[unlikely]] {
        const special_operands s{classify(a), classify(b)};
        if (s.nan_like()) {
            return propagate_nan(a, b, flags);
        }
        // Infinity times zero must be caught before the returns below, which look for one infinity
        // or one zero.
        if ((s.a_infinite() && s.b_zero()) || (s.a_zero() && s.b_infinite())) {
            flags |= fl_invalid;
            return ext_indefinite;
        }
        if (s.denormal()) {
            flags |= fl_denormal;
        }
        if (s.a_infinite() || s.b_infinite()) {
            return infinity_of(sign);
        }
        if (s.a_zero() || s.b_zero()) {
            return zero_of(sign);
        }
    }

    const unpacked x = unpack(a);
    const unpacked y = unpack(b);
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    const u128 product = multiply(x.sig, y.sig);
    // The product is read with bit 127 as its integer bit, hence the + 1. For 1 * 1 it is 2^126,
    // and normalizing by one place takes the 1 back.
    return round_pack(sign, x.exp + y.exp - ext_bias + 1, product.hi, product.lo, flags);
}

} // namespace conframe::detail
