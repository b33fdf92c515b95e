/*
 * Sorts an encoding by exponent field, then integer bit, then the remaining significand bits.
 */
#include "ext80_parts.h"

namespace conframe::detail {

ext_class classify(ext80 a)
{
    std::int32_t const exp = exp_field(a);
    const bool integer = (a.sig & integer_bit) != 0;
    if (exp == 0) {
        return a.sig == 0 ? ext_class::zero : ext_class::denormal;
    }
    // Past this test the integer bit is set, which the infinity comparison below relies on.
    if (!integer) {
        return ext_class::unsupported;
    }
    if (exp != ext_exp_special) {
        return ext_class::normal;
    }
    if (a.sig == integer_bit) {
        return ext_class::infinity;
    }
    return (a.sig & quiet_bit) != 0 ? ext_class::quiet_nan : ext_class::signaling_nan;
}

} // namespace conframe::detail
