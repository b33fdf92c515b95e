/*
 * Narrows extended values to single or double encodings under the caller's rounding mode, through
 * one shared routine.
 */
#include "binary_formats.h"

namespace conframe::detail {

std::uint32_t ext_to_f32(ext80 a, rounding r, unsigned& flags)
{
    return static_cast<std::uint32_t>(narrow(a, single_encoding, r, flags));
}

std::uint64_t ext_to_f64(ext80 a, rounding r, unsigned& flags) { return narrow(a, double_encoding, r, flags); }

} // namespace conframe::detail
