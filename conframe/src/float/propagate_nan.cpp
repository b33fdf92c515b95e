#include "ext80_parts.h"

namespace conframe::detail {
namespace {

ext80 quieted(ext80 a) { return ext80{a.sig | quiet_bit, a.sign_exp}; }

// Of two NaNs the larger significand wins, on a tie the positive one.
// Comparing whole significands, quiet bit included, makes a quiet NaN beat
// a signalling one whatever their payloads.
ext80 larger_nan(ext80 a, ext80 b)
{
    if (a.sig != b.sig) {
        return a.sig > b.sig ? a : b;
    }
    return ext_sign(a) ? b : a;
}

} // namespace

ext80 propagate_nan(ext80 a, ext80 b, unsigned& flags)
{
    const ext_class ca = classify(a);
    const ext_class cb = classify(b);
    if (ca == ext_class::unsupported || cb == ext_class::unsupported) {
        flags |= fl_invalid;
        return ext_indefinite;
    }
    const bool a_signals = ca == ext_class::signaling_nan;
    const bool b_signals = cb == ext_class::signaling_nan;
    if (a_signals || b_signals) {
        flags |= fl_invalid;
    }
    const bool a_nan = a_signals || ca == ext_class::quiet_nan;
    const bool b_nan = b_signals || cb == ext_class::quiet_nan;
    if (!b_nan) {
        return quieted(a);
    }
    if (!a_nan) {
        return quieted(b);
    }
    return quieted(larger_nan(a, b));
}

ext80 propagate_nan(ext80 a, unsigned& flags)
{
    switch (classify(a)) {
    case ext_class::unsupported: flags |= fl_invalid; return ext_indefinite;
    case ext_class::signaling_nan: flags |= fl_invalid; return quieted(a);
    default: return a;
    }
}

} // namespace conframe::detail
