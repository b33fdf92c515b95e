#include "ext80_parts.h"

namespace conframe::detail {
namespace {

// Long division of two normalized significands, one quotient bit per step.
// Returns 64 quotient bits with the guard bit and the sticky bit of the
// remainder in `extra`; the quotient has its integer bit set.
sig_extra divide_significands(std::uint64_t dividend, std::uint64_t divisor)
{
    // The partial remainder stays below twice the divisor: 65 bits.
    u128 remainder = make_u128(dividend);
    u128 const d = make_u128(divisor);
    if (dividend < divisor) {
        remainder = shift_left(remainder, 1);
    }
    std::uint64_t quotient = 0;
    for (int i = 0; i < 64; ++i) {
        quotient <<= 1;
        if (!less(remainder, d)) {
            remainder = sub(remainder, d);
            quotient |= 1;
        }
        remainder = shift_left(remainder, 1);
    }
    std::uint64_t extra = 0;
    if (!less(remainder, d)) {
        remainder = sub(remainder, d);
        extra = integer_bit;
    }
    if (remainder.hi != 0 || remainder.lo != 0) {
        extra |= 1;
    }
    return sig_extra{quotient, extra};
}

} // namespace

ext80 ext_div(ext80 a, ext80 b, unsigned& flags)
{
    ext_class const ca = classify(a);
    ext_class const cb = classify(b);
    if (is_nan_like(ca) || is_nan_like(cb)) {
        return propagate_nan(a, b, flags);
    }
    bool const sign = ext_sign(a) != ext_sign(b);
    bool const a_inf = ca == ext_class::infinity;
    bool const b_inf = cb == ext_class::infinity;
    bool const a_zero = ca == ext_class::zero;
    bool const b_zero = cb == ext_class::zero;
    if ((a_inf && b_inf) || (a_zero && b_zero)) {
        flags |= fl_invalid;
        return ext_indefinite;
    }
    if (b_zero && !a_inf) {
        // Division by zero outranks a denormal dividend.
        flags |= fl_divzero;
        return infinity_of(sign);
    }
    if (ca == ext_class::denormal || cb == ext_class::denormal) {
        flags |= fl_denormal;
    }
    if (a_inf || b_zero) {
        return infinity_of(sign);
    }
    if (a_zero || b_inf) {
        return zero_of(sign);
    }

    unpacked const x = unpack(a);
    unpacked const y = unpack(b);
    std::int32_t const exp = x.exp - y.exp + ext_bias - (x.sig < y.sig ? 1 : 0);
    sig_extra const q = divide_significands(x.sig, y.sig);
    return round_pack(sign, exp, q.sig, q.extra, flags);
}

} // namespace conframe::detail
