/*
 * Widens single and double encodings to extended through one shared routine, told apart by the
 * encoding passed.
 */
#include "binary_formats.h"

namespace conframe::detail {

ext80 ext_from_f32(std::uint32_t bits, unsigned& flags) { return widen(bits, single_encoding, flags); }

ext80 ext_from_f64(std::uint64_t bits, unsigned& flags) { return widen(bits, double_encoding, flags); }

} // namespace conframe::detail
