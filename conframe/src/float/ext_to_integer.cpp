#include "ext80_parts.h"

#include <limits>

namespace conframe::detail {

std::int64_t ext_to_i64_trunc(ext80 a, unsigned& flags)
{
    // Also the integer indefinite, the result of every invalid conversion.
    constexpr std::int64_t most_negative = std::numeric_limits<std::int64_t>::min();
    const ext_class c = classify(a);
    if (c == ext_class::zero) {
        return 0;
    }
    if (c != ext_class::normal && c != ext_class::denormal) {
        flags |= fl_invalid;
        return most_negative;
    }
    const unpacked x = unpack(a);
    std::int32_t const e = x.exp - ext_bias; // |a| = sig / 2^63 * 2^e
    if (e < 0) {
        flags |= fl_inexact;
        return 0;
    }
    if (e >= 63) {
        if (!(e == 63 && x.sign && x.sig == integer_bit)) {
            flags |= fl_invalid;
        }
        return most_negative;
    }
    std::uint64_t const whole = x.sig >> (63 - e);
    if ((x.sig << (e + 1)) != 0) {
        flags |= fl_inexact;
    }
    // whole < 2^63, so its negation is representable.
    return x.sign ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

} // namespace conframe::detail
