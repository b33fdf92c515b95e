// The fixed-point conversions in use, "%8.4f", "%15.4f" and "%5.2f", over
// random doubles (and singles widened, the values the programs print):
// with fewer than 18 - p digits ahead of the point the text is the exact
// value rounded to p decimals, ties to even, computed here in exact integer
// arithmetic; beyond that it is what the conversion's own steps give,
// modelled here on the host's extended hardware: 18 significant digits from
// one rounded multiplication or division, an integer rounding, zeros after
// them, at most 40 digits, and the integer part always whole.
#include <conframe.h>
#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "fuzz_platform.h"
#include "stream/output.h"

namespace {

struct exact {
    mpz_t num, den; // the magnitude, num / den

    exact(std::uint64_t f, int e)
    {
        mpz_init_set_ui(num, f);
        mpz_init_set_ui(den, 1);
        if (e >= 0) mpz_mul_2exp(num, num, static_cast<mp_bitcnt_t>(e));
        else mpz_mul_2exp(den, den, static_cast<mp_bitcnt_t>(-e));
    }
    ~exact()
    {
        mpz_clear(num);
        mpz_clear(den);
    }
    exact(const exact&) = delete;
    exact& operator=(const exact&) = delete;

    // The sign of value - 10^j.
    int compare_pow10(int j) const
    {
        mpz_t l, r, p;
        mpz_init_set(l, num);
        mpz_init_set(r, den);
        mpz_init(p);
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(std::abs(j)));
        if (j >= 0) mpz_mul(r, r, p);
        else mpz_mul(l, l, p);
        int c = mpz_cmp(l, r);
        mpz_clears(l, r, p, nullptr);
        return c;
    }

    // E with 10^(E-1) <= value < 10^E.
    int digits_ahead(double estimate) const
    {
        int e = static_cast<int>(std::floor(std::log10(estimate))) + 1;
        while (compare_pow10(e) >= 0) ++e;
        while (compare_pow10(e - 1) < 0) --e;
        return e;
    }

    // value x 10^p rounded to an integer, ties to even, in decimal.
    std::string rounded_scaled(int p) const
    {
        mpz_t n, q, r, twice;
        mpz_inits(n, q, r, twice, nullptr);
        mpz_ui_pow_ui(n, 10, static_cast<unsigned long>(p));
        mpz_mul(n, n, num);
        mpz_fdiv_qr(q, r, n, den);
        mpz_mul_2exp(twice, r, 1);
        int c = mpz_cmp(twice, den);
        if (c > 0 || (c == 0 && mpz_odd_p(q))) mpz_add_ui(q, q, 1);
        char* text = mpz_get_str(nullptr, 10, q);
        std::string s = text;
        void (*release)(void*, std::size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
        mpz_clears(n, q, r, twice, nullptr);
        return s;
    }
};

// Digits R with p of them after the point.
std::string with_point(std::string digits, int p)
{
    if (digits.size() < static_cast<std::size_t>(p) + 1) digits.insert(0, p + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(p), ".");
    return digits;
}

// The conversion's steps for a value with E > 18 - p digits ahead of the point.
std::string stepped(double a, int e10, int p)
{
    const int n = std::min(p + e10, 18);
    const int shift = n - e10;
    volatile long double power = std::strtold(("1e" + std::to_string(std::abs(shift))).c_str(), nullptr);
    volatile long double value = a;
    volatile long double s = shift >= 0 ? value * power : value / power;
    const long double r = std::nearbyintl(s);
    std::string digits;
    const std::string limit = "1" + std::string(static_cast<std::size_t>(n), '0');
    char text[32];
    std::snprintf(text, sizeof text, "%.0Lf", r);
    digits = text;
    if (digits == limit) {
        ++e10;
    } else {
        digits.insert(0, static_cast<std::size_t>(n) - digits.size(), '0');
    }
    const int total = std::max(std::min(p + e10, 40), e10);
    digits.append(static_cast<std::size_t>(total) - digits.size(), '0');
    return digits.substr(0, static_cast<std::size_t>(e10)) + "." + digits.substr(static_cast<std::size_t>(e10));
}

std::string expected_text(std::uint64_t bits, int p)
{
    const bool negative = bits >> 63;
    const std::string sign = negative ? "-" : "";
    const unsigned field = static_cast<unsigned>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) return (negative ? "-" : "+") + std::string(fraction ? "NAN" : "INF");
    const std::string zero = "0." + std::string(static_cast<std::size_t>(p), '0');
    if (field == 0 && fraction == 0) return sign + zero;
    const std::uint64_t f = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = field == 0 ? -1074 : static_cast<int>(field) - 1075;
    double a;
    const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
    std::memcpy(&a, &magnitude, 8);
    exact value(f, e);
    const int e10 = value.digits_ahead(a);
    if (e10 + p < 0) return sign + zero;
    if (e10 <= 18 - p) return sign + with_point(value.rounded_scaled(p), p);
    return sign + stepped(a, e10, p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    // Short inputs count too, padded with zeros.
    std::uint8_t bytes[9] = {};
    std::memcpy(bytes, input, std::min(size, sizeof bytes));
    const std::uint8_t* data = bytes;
    std::uint64_t bits;
    std::memcpy(&bits, data, 8);
    // A single widened, as every value the programs print is.
    if (data[8] & 4) {
        std::uint32_t single = static_cast<std::uint32_t>(bits);
        float s;
        std::memcpy(&s, &single, 4);
        double d = s;
        std::memcpy(&bits, &d, 8);
    }
    const conframe::Double x = conframe::Double::from_bits(bits);
    fuzz::fresh("", 512);
    int width, p;
    switch ((data[8] & 3) % 3) {
    case 0: conframe::print("%8.4f", x); width = 8; p = 4; break;
    case 1: conframe::print("%15.4f", x); width = 15; p = 4; break;
    default: conframe::print("%5.2f", x); width = 5; p = 2; break;
    }
    conframe::detail::output::write_out();
    const std::string written = fuzz::current().all(1);
    const std::string text = expected_text(bits, p);
    std::string field = text;
    if (field.size() < static_cast<std::size_t>(width)) field.insert(0, width - field.size(), ' ');
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    fuzz::require(written == field, "bits " + std::string(hex) + " precision " + std::to_string(p) + ": wrote '" +
                                        written + "', expected '" + field + "'");
    return 0;
}
