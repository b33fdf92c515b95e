#include "ext80_parts.h"

namespace conframe::detail {

ext80 ext_mul(ext80 a, ext80 b, unsigned& flags)
{
    bool const sign = ext_sign(a) != ext_sign(b);
    if (!both_normal(a, b)) [[unlikely]] {
        ext_class const ca = classify(a);
        ext_class const cb = classify(b);
        if (is_nan_like(ca) || is_nan_like(cb)) {
            return propagate_nan(a, b, flags);
        }
        bool const a_inf = ca == ext_class::infinity;
        bool const b_inf = cb == ext_class::infinity;
        bool const a_zero = ca == ext_class::zero;
        bool const b_zero = cb == ext_class::zero;
        if ((a_inf && b_zero) || (a_zero && b_inf)) {
            flags |= fl_invalid;
            return ext_indefinite;
        }
        if (ca == ext_class::denormal || cb == ext_class::denormal) {
            flags |= fl_denormal;
        }
        if (a_inf || b_inf) {
            return infinity_of(sign);
        }
        if (a_zero || b_zero) {
            return zero_of(sign);
        }
    }

    unpacked const x = unpack(a);
    unpacked const y = unpack(b);
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    u128 const product = multiply(x.sig, y.sig);
    return round_pack(sign, x.exp + y.exp - ext_bias + 1, product.hi, product.lo, flags);
}

} // namespace conframe::detail
