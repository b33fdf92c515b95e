#include "decimal_out/fixed_point.h"

#include <algorithm>
#include <array>

#include "conframe/detail/ext80.h"
#include "decimal_out/decimal_exponent.h"
#include "decimal_out/nearest_power_of_ten.h"
#include "decimal_out/power_of_ten_bits.h"

namespace conframe::detail {

namespace {

constexpr std::uint64_t double_sign_bit = double_bits::sign_bit;
constexpr std::uint64_t double_fraction_mask = double_bits::fraction_mask;
constexpr unsigned double_exponent_all_ones = double_bits::exponent_all_ones;
constexpr int double_bias = double_bits::bias;

constexpr int significant_digits_max = 18;
constexpr int text_digits_max = 40;
// 1.8e308 has 309 digits ahead of the point.
constexpr int integer_digits_max = 309;
// The longest text: a sign, the whole integer part of 1.8e308 and its point.
static_assert(1 + integer_digits_max + 1 <= fixed_text_max);
static_assert(integer_digits_max >= text_digits_max);

class text_writer {
public:
    explicit text_writer(char* out) : out_(out) {}
    void put(char c) { out_[length_++] = c; }
    void put(const char* text, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) put(text[i]);
    }
    void put_zeros(int count)
    {
        for (int i = 0; i < count; ++i) put('0');
    }
    std::size_t length() const { return length_; }

private:
    char* out_;
    std::size_t length_ = 0;
};

// The digits of the value, before the point is placed: at most 18 from the
// value, then zeros, which are only counted: a 309-digit buffer would not
// keep within the size budget's stack. The significant digits are never
// read beyond `significant`.
struct digit_string {
    std::array<char, significant_digits_max> significant_digits;
    int significant = 0;
    int length = 0;

    void append_one()
    {
        significant_digits[0] = '1';
        significant = length = 1;
    }
    void append_zeros_to(int total) { length = std::max(length, total); }
    // The `width` (at most 18) low decimal digits of value, filled from the
    // last, as the first digits.
    void append_decimal(std::uint64_t value, int width)
    {
        significant = length = width;
        for (int i = width; i-- > 0;) {
            significant_digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10u);
            value /= 10u;
        }
    }
};

binary_magnitude unpack_finite_nonzero(std::uint64_t bits)
{
    constexpr int fraction_bits = double_bits::fraction_bits;
    const auto field = static_cast<int>((bits >> fraction_bits) & double_exponent_all_ones);
    const std::uint64_t fraction = bits & double_fraction_mask;
    if (field == 0) return {fraction, 1 - double_bias - fraction_bits};
    return {fraction | (std::uint64_t{1} << fraction_bits), field - double_bias - fraction_bits};
}

// S = a x 10^(shift), or a / 10^(-shift): one operation, rounded to nearest
// even. The result is below 10^18 (one unit more at most) and so never
// overflows or underflows.
ext80 scale_by_pow10(std::uint64_t magnitude_bits, int shift)
{
    unsigned ignored = 0;
    const ext80 a = ext_from_f64(magnitude_bits, ignored);
    return shift >= 0 ? ext_mul(a, nearest_pow10(shift), ignored) : ext_div(a, nearest_pow10(-shift), ignored);
}

// A finite nonnegative extended value below 2^64, rounded to an integer,
// ties to even.
std::uint64_t round_to_integer(ext80 s)
{
    // s is sig x 2^-fraction_bits.
    const int fraction_bits = ext_bias + 63 - (s.sign_exp & ext_exp_special);
    if (fraction_bits <= 0) return s.sig;
    if (fraction_bits > 64) return 0; // below 1/2
    const std::uint64_t whole = fraction_bits == 64 ? 0u : s.sig >> fraction_bits;
    const std::uint64_t rest = fraction_bits == 64 ? s.sig : s.sig & ((std::uint64_t{1} << fraction_bits) - 1u);
    const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
    const bool round_up = rest > half || (rest == half && (whole & 1u) != 0);
    return whole + (round_up ? 1u : 0u);
}

void write_zero(text_writer& text, int precision)
{
    text.put("0.", 2);
    text.put_zeros(precision);
}

// Digits `from` to `to` (not included): the significant ones, then zeros.
void put_digits(text_writer& text, const digit_string& digits, int from, int to)
{
    const int last_significant = std::min(to, digits.significant);
    if (from < last_significant)
        text.put(digits.significant_digits.data() + from, static_cast<std::size_t>(last_significant - from));
    text.put_zeros(to - std::max(from, last_significant));
}

// E >= 1: the first E digits, a point, the rest. E <= 0: "0.", -E zeros,
// the digits.
void write_layout(text_writer& text, const digit_string& digits, int integer_digits)
{
    if (integer_digits >= 1) {
        put_digits(text, digits, 0, integer_digits);
        text.put('.');
        put_digits(text, digits, integer_digits, digits.length);
    } else {
        text.put("0.", 2);
        text.put_zeros(-integer_digits);
        put_digits(text, digits, 0, digits.length);
    }
}

void write_finite_nonzero(text_writer& text, std::uint64_t magnitude_bits, int precision)
{
    int e10 = decimal_exponent(unpack_finite_nonzero(magnitude_bits));
    if (precision + e10 < 0) [[unlikely]] {
        write_zero(text, precision);
        return;
    }
    const int n = std::min(precision + e10, significant_digits_max);
    const std::uint64_t r = round_to_integer(scale_by_pow10(magnitude_bits, n - e10));
    digit_string digits;
    if (r >= small_power(10, n)) [[unlikely]] {
        // The rounding carried into a new leading digit.
        ++e10;
        digits.append_one();
        digits.append_zeros_to(n + 1);
    } else {
        digits.append_decimal(r, n);
    }
    // The cap on the digits cuts decimals only: the integer part stays whole.
    digits.append_zeros_to(std::max(std::min(precision + e10, text_digits_max), e10));
    write_layout(text, digits, e10);
}

} // namespace

std::size_t format_fixed(std::uint64_t double_bits, int precision, char* out)
{
    text_writer text(out);
    const bool negative = (double_bits & double_sign_bit) != 0;
    const std::uint64_t magnitude_bits = double_bits & ~double_sign_bit;
    const auto field = static_cast<unsigned>(magnitude_bits >> double_bits::fraction_bits);
    precision = std::clamp(precision, 0, fixed_precision_max);

    if (field == double_exponent_all_ones) {
        text.put(negative ? '-' : '+');
        text.put((magnitude_bits & double_fraction_mask) == 0 ? "INF" : "NAN", 3);
        return text.length();
    }
    if (negative) text.put('-');
    if (magnitude_bits == 0) {
        write_zero(text, precision);
    } else {
        write_finite_nonzero(text, magnitude_bits, precision);
    }
    return text.length();
}

} // namespace conframe::detail
