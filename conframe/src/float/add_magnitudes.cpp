#include "add_magnitudes.h"

#include "ext80_parts.h"

#include <utility>

namespace conframe::detail {

ext80 add_magnitudes(ext80 a, ext80 b, bool sign, unsigned& flags)
{
    if (!both_normal(a, b)) [[unlikely]] {
        const ext_class ca = classify(a);
        const ext_class cb = classify(b);
        if (is_nan_like(ca) || is_nan_like(cb)) {
            return propagate_nan(a, b, flags);
        }
        if (ca == ext_class::denormal || cb == ext_class::denormal) {
            flags |= fl_denormal;
        }
        if (ca == ext_class::infinity || cb == ext_class::infinity) {
            return infinity_of(sign);
        }
        if (ca == ext_class::zero && cb == ext_class::zero) {
            return zero_of(sign);
        }
        if (cb == ext_class::zero || ca == ext_class::zero) {
            const unpacked x = unpack(cb == ext_class::zero ? a : b);
            return round_pack(sign, x.exp, x.sig, 0, flags);
        }
    }

    unpacked big = unpack(a);
    unpacked small = unpack(b);
    if (big.exp < small.exp) {
        std::swap(big, small);
    }
    const sig_extra aligned = shift_right_jam(small.sig, 0, static_cast<std::uint32_t>(big.exp - small.exp));
    std::uint64_t sum = big.sig + aligned.sig;
    std::uint64_t extra = aligned.extra;
    std::int32_t exp = big.exp;
    if (sum < big.sig) {
        // The carry out of bit 63 becomes the new integer bit.
        extra = (sum << 63) | (extra != 0 ? 1u : 0u);
        sum = (sum >> 1) | integer_bit;
        ++exp;
    }
    return round_pack(sign, exp, sum, extra, flags);
}

} // namespace conframe::detail
