// Powers of ten as extended values for the fixed-point conversion.
#pragma once

#include "conframe/detail/ext80.h"

namespace conframe::detail {

// The extended value nearest 10^n (ties to even), for 0 <= n <= 308, the
// powers that a double can meet.
// Exact up to 10^27, the largest power of ten whose odd part 5^n fits in
// 64 bits.
ext80 nearest_pow10(int n);

} // namespace conframe::detail
