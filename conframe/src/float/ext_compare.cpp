/*
 * Orders two encodings as -1, 0 or 1, or gives 2 when an operand is a NaN or unsupported. Special
 * classes are settled or flagged first, then differing signs decide, and only then are magnitudes
 * compared, with the order reversed for two negatives.
 */
#include "ext80_parts.h"

namespace conframe::detail {
namespace {

// Order of two finite nonzero magnitudes.
int compare_finite(ext80 a, ext80 b)
{
    const unpacked x = unpack(a);
    const unpacked y = unpack(b);
    // Both significands have bit 63 set after unpack, so unequal exponents decide alone; a
    // denormal with sig 1 gets exp 1 - 63 = -62.
    if (x.exp != y.exp) {
        return x.exp < y.exp ? -1 : 1;
    }
    if (x.sig != y.sig) {
        return x.sig < y.sig ? -1 : 1;
    }
    return 0;
}

// Order of magnitudes: zero below every finite value, infinity above.
int compare_magnitudes(ext80 a, ext_class ca, ext80 b, ext_class cb)
{
    auto rank = [](ext_class c) { return c == ext_class::zero ? 0 : c == ext_class::infinity ? 2 : 1; };
    if (rank(ca) != rank(cb)) {
        return rank(ca) < rank(cb) ? -1 : 1;
    }
    if (rank(ca) != 1) {
        return 0;
    }
    return compare_finite(a, b);
}

} // namespace

int ext_compare(ext80 a, ext80 b, unsigned& flags)
{
    const bool normal = both_normal(a, b);
    if (!normal) [[unlikely]] {
        const ext_class ca = classify(a);
        const ext_class cb = classify(b);
        if (is_nan_like(ca) || is_nan_like(cb)) {
            flags |= fl_invalid;
            return 2;
        }
        if (ca == ext_class::denormal || cb == ext_class::denormal) {
            flags |= fl_denormal;
        }
        // Two zeros must leave before the sign test, or -0 would order below +0.
        if (ca == ext_class::zero && cb == ext_class::zero) {
            return 0;
        }
    }
    const bool a_negative = ext_sign(a);
    if (a_negative != ext_sign(b)) {
        return a_negative ? -1 : 1;
    }
    const int order = normal ? compare_finite(a, b) : compare_magnitudes(a, classify(a), b, classify(b));
    return a_negative ? -order : order;
}

} // namespace conframe::detail
