#include "ext80_parts.h"

namespace conframe::detail {

// Kept apart from round_to_format so that the arithmetic and the narrowing
// conversions run the one copy of the rounding code.
ext80 round_pack(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t extra, unsigned& flags)
{
    const rounded r = round_to_format(sign, exp, sig, extra, extended_format, rounding::nearest_even, flags);
    if (r.exp > extended_format.max_exp) {
        return infinity_of(r.sign);
    }
    // Subnormal results and zero carry exponent field 0.
    return pack(r.sign, (r.sig & integer_bit) != 0 ? r.exp : 0, r.sig);
}

} // namespace conframe::detail
