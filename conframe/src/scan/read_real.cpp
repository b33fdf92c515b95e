// "%f": the text of a real number, its value formed in the extended format,
// and the store into a single-precision target.
#include "decimal_in/decimal_value.h"
#include "scan/field.h"

#include <conframe/real.h>

#include <cstdint>

namespace conframe::detail {

namespace scan {
namespace {

constexpr std::uint32_t single_infinity = single_bits::infinity;
constexpr std::uint32_t single_quiet_nan = single_bits::infinity | single_bits::quiet_bit;
constexpr std::uint32_t single_sign = single_bits::sign_bit;
constexpr int significant_digits = 18;
constexpr std::int32_t exponent_saturation = 1'000'000'000;

// The capital word INF or NAN after a sign; false when a character breaks
// it, which is handed back while the letters before it stay consumed.
bool take_word(field& f, const char* word)
{
    for (const char* w = word + 1; *w; ++w) {
        if (f.next() != *w) {
            f.hand_back();
            return false;
        }
    }
    return true;
}

// The mantissa's digits, with at most one point; the field's current
// character is the first that does not belong to it.
bool take_mantissa(field& f, decimal_digits& d)
{
    bool any_digit = false, seen_point = false, significant = false;
    std::int32_t ahead = 0, zeros_after_point = 0;
    for (int c = f.current();; c = f.next()) {
        if (c == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        if (!is_digit(c)) break;
        any_digit = true;
        int digit = c - '0';
        if (!significant && digit == 0) {
            if (seen_point) ++zeros_after_point;
            continue;
        }
        significant = true;
        if (!seen_point) ++ahead;
        if (d.count < significant_digits) {
            d.m = d.m * 10 + static_cast<unsigned>(digit);
            ++d.count;
        }
    }
    d.point = ahead > 0 ? ahead : -zeros_after_point;
    return any_digit;
}

// An 'e' or 'E' with an optional sign and digits; without a digit the
// exponent is 0 and the letter and sign stay consumed.
std::int32_t take_exponent(field& f)
{
    if (f.current() != 'e' && f.current() != 'E') return 0;
    bool negative = false;
    int c = f.next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = f.next();
    }
    std::int32_t e = 0;
    for (; is_digit(c); c = f.next()) e = e < exponent_saturation / 10 ? e * 10 + (c - '0') : exponent_saturation;
    return negative ? -e : e;
}

std::uint32_t with_sign(bool negative, std::uint32_t magnitude)
{
    return negative ? magnitude | single_sign : magnitude;
}

} // namespace
} // namespace scan

read_status read_real(void* target)
{
    using namespace scan;
    field f(skip_blanks());
    if (f.current() == input::end_of_input) return read_status::end_of_input;
    decimal_digits d{false, 0, 0, 0, 0};
    bool sign = f.current() == '+' || f.current() == '-';
    if (sign) {
        d.negative = f.current() == '-';
        f.next();
        if (f.current() == 'I' || f.current() == 'N') {
            bool infinity = f.current() == 'I';
            if (!take_word(f, infinity ? "INF" : "NAN")) return f.failure();
            *static_cast<Single*>(target) =
                Single::from_bits(with_sign(d.negative, infinity ? single_infinity : single_quiet_nan));
            return read_status::assigned;
        }
    }
    if (!take_mantissa(f, d)) {
        f.hand_back();
        return f.failure();
    }
    d.exponent = take_exponent(f);
    f.hand_back();
    unsigned fl = 0;
    ext80 value = decimal_to_ext(d, fl);
    raise(fl);
    *static_cast<Single*>(target) = Single::from_bits(store_read_single(value));
    return read_status::assigned;
}

} // namespace conframe::detail
