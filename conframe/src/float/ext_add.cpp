/*
 * Turns signed addition and subtraction into work on magnitudes: equal signs add for a sum and
 * subtract for a difference, under a's sign.
 */
#include "add_magnitudes.h"

namespace conframe::detail {

ext80 ext_add(ext80 a, ext80 b, unsigned& flags)
{
    const bool sign = ext_sign(a);
    return sign == ext_sign(b) ? add_magnitudes(a, b, sign, flags) : subtract_magnitudes(a, b, sign, flags);
}

ext80 ext_sub(ext80 a, ext80 b, unsigned& flags)
{
    const bool sign = ext_sign(a);
    return sign == ext_sign(b) ? subtract_magnitudes(a, b, sign, flags) : add_magnitudes(a, b, sign, flags);
}

} // namespace conframe::detail
