// Exact decimal facts about doubles, computed with GMP for the tests: the
// number of digits ahead of the point, and the value scaled to an integer.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include <gmp.h>

namespace conframe::detail::testing {

struct double_parts {
    bool negative;
    std::uint64_t f; // |x| = f x 2^e
    long e;
};

inline double_parts split_double(std::uint64_t bits)
{
    const auto field = static_cast<long>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {(bits >> 63) != 0, fraction, -1074};
    return {(bits >> 63) != 0, fraction | (std::uint64_t{1} << 52), field - 1075};
}

// |x| as an exact rational.
inline void set_magnitude(mpq_t out, const double_parts& x)
{
    mpz_t num;
    mpz_init_set_ui(num, x.f);
    mpz_t den;
    mpz_init_set_ui(den, 1);
    if (x.e >= 0)
        mpz_mul_2exp(num, num, static_cast<mp_bitcnt_t>(x.e));
    else
        mpz_mul_2exp(den, den, static_cast<mp_bitcnt_t>(-x.e));
    mpq_set_num(out, num);
    mpq_set_den(out, den);
    mpq_canonicalize(out);
    mpz_clears(num, den, nullptr);
}

inline void set_pow10(mpq_t out, long j)
{
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(j < 0 ? -j : j));
    mpq_set_z(out, power);
    if (j < 0) mpq_inv(out, out);
    mpz_clear(power);
}

// The integer E with 10^(E-1) <= |x| < 10^E, for finite nonzero x.
inline int exact_decimal_exponent(std::uint64_t bits)
{
    const double_parts x = split_double(bits);
    mpq_t a, power;
    mpq_inits(a, power, nullptr);
    set_magnitude(a, x);
    // A guess from the host's logarithm, corrected exactly.
    const double magnitude = std::ldexp(static_cast<double>(x.f), static_cast<int>(x.e));
    long digits = static_cast<long>(std::floor(std::log10(magnitude))) + 1;
    for (;;) {
        set_pow10(power, digits);
        if (mpq_cmp(a, power) >= 0) {
            ++digits;
            continue;
        }
        set_pow10(power, digits - 1);
        if (mpq_cmp(a, power) < 0) {
            --digits;
            continue;
        }
        break;
    }
    mpq_clears(a, power, nullptr);
    return static_cast<int>(digits);
}

// |x| x 10^p rounded to an integer, ties to even, in decimal.
inline std::string exact_scaled_rounded(std::uint64_t bits, int p)
{
    const double_parts x = split_double(bits);
    mpz_t scaled, rest, half;
    mpz_inits(scaled, rest, half, nullptr);
    mpz_ui_pow_ui(scaled, 10, static_cast<unsigned long>(p));
    mpz_mul_ui(scaled, scaled, x.f);
    if (x.e >= 0) {
        mpz_mul_2exp(scaled, scaled, static_cast<mp_bitcnt_t>(x.e));
    } else {
        const auto shift = static_cast<mp_bitcnt_t>(-x.e);
        mpz_fdiv_r_2exp(rest, scaled, shift);
        mpz_fdiv_q_2exp(scaled, scaled, shift);
        mpz_setbit(half, shift - 1);
        const int against_half = mpz_cmp(rest, half);
        if (against_half > 0 || (against_half == 0 && mpz_odd_p(scaled)))
            mpz_add_ui(scaled, scaled, 1);
    }
    char* text = mpz_get_str(nullptr, 10, scaled);
    std::string digits(text);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, digits.size() + 1);
    mpz_clears(scaled, rest, half, nullptr);
    return digits;
}

// "-"/"" then the integer part, a point and p decimals of the integer digits
// of |x| x 10^p.
inline std::string fixed_layout(bool negative, std::string scaled_digits, int p)
{
    if (scaled_digits.size() <= static_cast<std::size_t>(p))
        scaled_digits.insert(0, static_cast<std::size_t>(p) + 1 - scaled_digits.size(), '0');
    const std::size_t integer_digits = scaled_digits.size() - static_cast<std::size_t>(p);
    std::string text = negative ? "-" : "";
    text.append(scaled_digits, 0, integer_digits);
    text.push_back('.');
    text.append(scaled_digits, integer_digits);
    return text;
}

} // namespace conframe::detail::testing
