#pragma once
#include <conframe/detail/ext80.h>

namespace conframe::detail {

// |a| + |b| with the sign `sign`; NaN operands propagate.
ext80 add_magnitudes(ext80 a, ext80 b, bool sign, unsigned& flags);
// |a| - |b|, negated when `sign` is set; NaN operands propagate.
ext80 subtract_magnitudes(ext80 a, ext80 b, bool sign, unsigned& flags);

} // namespace conframe::detail
