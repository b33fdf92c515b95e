#include "ext80_parts.h"

namespace conframe::detail {
namespace {

inline constexpr int digit_bits = 32;

struct digit_step {
    std::uint64_t digit;
    std::uint64_t remainder;
};

// One 32-bit digit of a long division: floor(r * 2^32 / d) and what remains,
// for r < d and d with its top bit set.  The estimate from the divisor's top
// 32 bits alone is never too small and, because those bits are normalized,
// at most two too large, so the correction loop runs at most twice.
digit_step divide_digit(std::uint64_t r, std::uint64_t d)
{
    std::uint64_t const d_top = d >> digit_bits;
    std::uint64_t digit = r / d_top;
    if (digit > 0xFFFF'FFFFu) {
        digit = 0xFFFF'FFFFu;
    }
    const u128 shifted{r >> digit_bits, r << digit_bits};
    u128 product = multiply(digit, d);
    while (less(shifted, product)) {
        --digit;
        product = sub(product, make_u128(d));
    }
    return digit_step{digit, sub(shifted, product).lo};
}

// The quotient of two normalized significands: 64 quotient bits with the
// integer bit set, the guard bit and the sticky bit of the remainder in
// `extra`.  The dividend is doubled when it is the smaller, so that the
// integer quotient digit is 1; two 32-bit digits then give the 63 fraction
// bits and the guard bit.
sig_extra divide_significands(std::uint64_t dividend, std::uint64_t divisor)
{
    // dividend (doubled or not) minus the divisor, below the divisor; the
    // doubled dividend's 65th bit cancels in the subtraction.
    std::uint64_t const first = dividend < divisor ? (dividend << 1) - divisor : dividend - divisor;
    const digit_step high = divide_digit(first, divisor);
    const digit_step low = divide_digit(high.remainder, divisor);
    std::uint64_t const fraction = (high.digit << digit_bits) | low.digit;
    std::uint64_t const quotient = integer_bit | (fraction >> 1);
    std::uint64_t const extra = ((fraction & 1u) != 0 ? integer_bit : 0u) | (low.remainder != 0 ? 1u : 0u);
    return sig_extra{quotient, extra};
}

} // namespace

ext80 ext_div(ext80 a, ext80 b, unsigned& flags)
{
    const bool sign = ext_sign(a) != ext_sign(b);
    if (!both_normal(a, b)) [[unlikely]] {
        const special_operands s{classify(a), classify(b)};
        if (s.nan_like()) {
            return propagate_nan(a, b, flags);
        }
        if ((s.a_infinite() && s.b_infinite()) || (s.a_zero() && s.b_zero())) {
            flags |= fl_invalid;
            return ext_indefinite;
        }
        if (s.b_zero() && !s.a_infinite()) {
            // Division by zero outranks a denormal dividend.
            flags |= fl_divzero;
            return infinity_of(sign);
        }
        if (s.denormal()) {
            flags |= fl_denormal;
        }
        if (s.a_infinite() || s.b_zero()) {
            return infinity_of(sign);
        }
        if (s.a_zero() || s.b_infinite()) {
            return zero_of(sign);
        }
    }

    const unpacked x = unpack(a);
    const unpacked y = unpack(b);
    std::int32_t const exp = x.exp - y.exp + ext_bias - (x.sig < y.sig ? 1 : 0);
    const sig_extra q = divide_significands(x.sig, y.sig);
    return round_pack(sign, exp, q.sig, q.extra, flags);
}

} // namespace conframe::detail
