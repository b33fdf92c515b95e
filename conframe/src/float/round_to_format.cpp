#include "ext80_parts.h"

namespace conframe::detail {
namespace {

inline constexpr std::uint64_t half_unit = 0x8000'0000'0000'0000u;

// A significand cut at the format's last place: the bits kept, and the bits
// below them as a fraction of one unit (top bit = one half).
struct cut {
    std::uint64_t kept;
    std::uint64_t below;
    std::uint64_t unit;
};

cut cut_at_precision(std::uint64_t sig, std::uint64_t extra, int precision)
{
    if (precision == 64) {
        return cut{sig, extra, 1};
    }
    std::uint64_t const unit = std::uint64_t{1} << (64 - precision);
    std::uint64_t const below = (sig << precision) | (extra != 0 ? 1u : 0u);
    return cut{sig & ~(unit - 1), below, unit};
}

bool rounds_away(cut c, rounding mode)
{
    if (mode == rounding::toward_zero) {
        return false;
    }
    const bool odd = (c.kept & c.unit) != 0;
    return c.below > half_unit || (c.below == half_unit && odd);
}

// Whether rounding a normalized significand to the format's precision carries
// into the next power of two.
bool carries_out(std::uint64_t sig, std::uint64_t extra, int precision, rounding mode)
{
    const cut c = cut_at_precision(sig, extra, precision);
    return rounds_away(c, mode) && c.kept + c.unit == 0;
}

rounded overflowed(bool sign, binary_format format, rounding mode, unsigned& flags)
{
    flags |= fl_overflow | fl_inexact;
    if (mode == rounding::toward_zero) {
        std::uint64_t const largest = ~((std::uint64_t{1} << (64 - format.precision)) - 1);
        return rounded{sign, format.max_exp, largest};
    }
    return rounded{sign, format.max_exp + 1, integer_bit};
}

} // namespace

rounded round_to_format(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t extra, binary_format format,
                        rounding mode, unsigned& flags)
{
    if (sig == 0 && extra == 0) [[unlikely]] {
        return rounded{sign, format.min_exp, 0};
    }
    const normalized n = normalize(sig, extra);
    sig = n.value.sig;
    extra = n.value.extra;
    exp -= n.shifted;

    // Tiny means below the smallest normal after rounding with an unbounded
    // exponent, which is how the processor judges underflow.
    bool tiny = false;
    if (exp < format.min_exp) [[unlikely]] {
        tiny = exp < format.min_exp - 1 || !carries_out(sig, extra, format.precision, mode);
        const sig_extra s = shift_right_jam(sig, extra, static_cast<std::uint32_t>(format.min_exp - exp));
        sig = s.sig;
        extra = s.extra;
        exp = format.min_exp;
    }

    cut c = cut_at_precision(sig, extra, format.precision);
    if (c.below != 0) {
        flags |= fl_inexact;
        if (tiny) {
            flags |= fl_underflow;
        }
    }
    if (rounds_away(c, mode)) {
        c.kept += c.unit;
        if (c.kept == 0) {
            c.kept = integer_bit;
            ++exp;
        }
    }
    if (exp > format.max_exp) [[unlikely]] {
        return overflowed(sign, format, mode, flags);
    }
    return rounded{sign, exp, c.kept};
}

} // namespace conframe::detail
