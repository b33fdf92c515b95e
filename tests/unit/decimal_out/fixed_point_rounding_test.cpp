// The digits of the fixed-point text against exact arithmetic on random
// doubles: the exact value rounded half to even where the scaled value is
// exact, and a model of the conversion's two roundings (the extended product
// or quotient, then the integer) everywhere, computed with GMP and MPFR.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "exact_decimal.h"
#include "decimal_out/fixed_point.h"

namespace conframe::detail {
namespace {

using testing::exact_decimal_exponent;
using testing::exact_scaled_rounded;
using testing::fixed_layout;
using testing::split_double;

std::string fixed_text(std::uint64_t bits, int precision)
{
    char out[fixed_text_max];
    return std::string(out, format_fixed(bits, precision, out));
}

bool is_zero(std::uint64_t bits)
{
    return (bits << 1) == 0;
}

// The conversion's steps on exact numbers: 18 significant digits from a
// 64-bit product or quotient rounded to nearest even, that rounded to an
// integer, zeros after it up to 40 digits (or the whole integer part).
std::string model_text(std::uint64_t bits, int p)
{
    const bool negative = (bits >> 63) != 0;
    std::string zero = negative ? "-0." : "0.";
    zero.append(static_cast<std::size_t>(p), '0');
    if (is_zero(bits)) return zero;
    int e10 = exact_decimal_exponent(bits);
    if (p + e10 < 0) return zero;
    const int n = std::min(p + e10, 18);

    mpfr_t a, power, s;
    mpfr_inits2(64, a, power, s, nullptr);
    mpz_t exact_power, r, limit;
    mpz_inits(exact_power, r, limit, nullptr);
    const auto parts = split_double(bits);
    mpfr_set_ui_2exp(a, parts.f, parts.e, MPFR_RNDN); // exact: 53 bits
    mpz_ui_pow_ui(exact_power, 10, static_cast<unsigned long>(n >= e10 ? n - e10 : e10 - n));
    mpfr_set_z(power, exact_power, MPFR_RNDN);
    if (n >= e10)
        mpfr_mul(s, a, power, MPFR_RNDN);
    else
        mpfr_div(s, a, power, MPFR_RNDN);
    mpfr_get_z(r, s, MPFR_RNDN);
    mpz_ui_pow_ui(limit, 10, static_cast<unsigned long>(n));
    std::string digits;
    if (mpz_cmp(r, limit) >= 0) {
        ++e10;
        digits.assign(static_cast<std::size_t>(n) + 1, '0');
        digits[0] = '1';
    } else if (n > 0) {
        char buffer[32];
        mpz_get_str(buffer, 10, r);
        digits = buffer;
        digits.insert(0, static_cast<std::size_t>(n) - digits.size(), '0');
    }
    mpfr_clears(a, power, s, nullptr);
    mpz_clears(exact_power, r, limit, nullptr);

    const int length = std::max(std::min(p + e10, 40), e10);
    digits.append(static_cast<std::size_t>(length) - digits.size(), '0');
    std::string text = negative ? "-" : "";
    if (e10 >= 1) {
        text.append(digits, 0, static_cast<std::size_t>(e10));
        text.push_back('.');
        text.append(digits, static_cast<std::size_t>(e10));
    } else {
        text.append("0.");
        text.append(static_cast<std::size_t>(-e10), '0');
        text.append(digits);
    }
    return text;
}

std::string exact_text(std::uint64_t bits, int p)
{
    return fixed_layout((bits >> 63) != 0, exact_scaled_rounded(bits, p), p);
}

// A random double whose binary exponent lies in [low, high]; one in four is
// a tie at p decimals (an odd multiple of 2^-(p+1)) or one unit beside one.
std::uint64_t random_double(std::mt19937_64& rng, int low, int high, int p, int significand_bits)
{
    std::uniform_int_distribution<int> exponent(low, high), shape(0, 7);
    std::uniform_int_distribution<std::uint64_t> any;
    const std::uint64_t sign = any(rng) & (std::uint64_t{1} << 63);
    const int form = shape(rng);
    if (form < 2 && high + p + 1 >= 1) {
        // (2m+1) / 2^(p+1), with m up to the significand width
        const int width = std::clamp(high + p + 1, 1, significand_bits);
        const std::uint64_t odd = (any(rng) >> (64 - width)) | 1u;
        const double tie = std::ldexp(static_cast<double>(odd), -(p + 1));
        std::uint64_t bits = std::bit_cast<std::uint64_t>(tie);
        // Beside the tie by one unit of the significand's width.
        const std::uint64_t unit = std::uint64_t{1} << (53 - significand_bits);
        if (form == 1) bits = (any(rng) & 1u) ? bits + unit : bits - unit;
        return sign | bits;
    }
    const int dropped = 53 - significand_bits;
    const std::uint64_t fraction = (any(rng) >> 12) >> dropped << dropped;
    // Below 2^-1022 the field 0 makes it a subnormal.
    const auto field = static_cast<std::uint64_t>(std::max(exponent(rng) + 1023, 0));
    return sign | field << 52 | fraction;
}

struct tally {
    int cases = 0;
    int model_mismatches = 0;
    int exact_mismatches = 0;
};

// For values with at most 18 - p digits ahead of the point whose scaled value
// a x 10^p fits in 64 bits, the text is the exact value rounded half to even.
void check_exact_rounding(int significand_bits, int p_max, int count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    tally t;
    for (int p = 0; p <= p_max; ++p) {
        const int high = static_cast<int>((18 - p) * 3.33) + 1;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t bits = random_double(rng, -70, high, p, significand_bits);
            if (!is_zero(bits) && exact_decimal_exponent(bits) > 18 - p) continue;
            ++t.cases;
            const std::string text = fixed_text(bits, p);
            const std::string expected = exact_text(bits, p);
            if (text != expected && ++t.exact_mismatches <= 10)
                ADD_FAILURE() << std::hex << bits << std::dec << " p=" << p << ": " << text
                              << " != " << expected;
        }
    }
    std::cout << "exact rounding, " << significand_bits << "-bit significands, p <= " << p_max
              << ": " << t.cases << " cases, " << t.exact_mismatches << " mismatches\n";
    EXPECT_GT(t.cases, count);
}

TEST(FormatFixed, DoublesRoundExactlyHalfToEvenUpToFourDecimals)
{
    check_exact_rounding(53, 4, 40'000, 1);
}

TEST(FormatFixed, SinglesRoundExactlyHalfToEvenUpToSeventeenDecimals)
{
    check_exact_rounding(24, 17, 12'000, 2);
}

TEST(FormatFixed, EveryPrecisionAndMagnitudeFollowsTheModel)
{
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<int> range(0, 9);
    tally t;
    // Where the model and exact rounding disagree for values of at most
    // 18 - p digits ahead of the point: the product a x 10^p was rounded.
    int beside_exact = 0;
    int lowest_precision_beside = fixed_precision_max + 1;
    for (int p = 0; p <= fixed_precision_max; ++p) {
        for (int i = 0; i < 20'000; ++i) {
            const int which = range(rng);
            // Around the printed digits, beyond 18 digits, and anywhere.
            const std::uint64_t bits = which < 4   ? random_double(rng, -75, 66, p, 53)
                                       : which < 8 ? random_double(rng, 56, 140, p, 53)
                                                   : random_double(rng, -1074, 1023, p, 53);
            if ((bits & 0x7FF0'0000'0000'0000u) == 0x7FF0'0000'0000'0000u) continue;
            ++t.cases;
            const std::string text = fixed_text(bits, p);
            const std::string expected = model_text(bits, p);
            if (text != expected && ++t.model_mismatches <= 10)
                ADD_FAILURE() << std::hex << bits << std::dec << " p=" << p << ": " << text
                              << " != " << expected;
            if (!is_zero(bits) && exact_decimal_exponent(bits) <= 18 - p &&
                expected != exact_text(bits, p)) {
                ++beside_exact;
                lowest_precision_beside = std::min(lowest_precision_beside, p);
            }
        }
    }
    std::cout << "model of the steps: " << t.cases << " cases, " << t.model_mismatches
              << " mismatches; " << beside_exact
              << " with at most 18 - p digits ahead of the point differ from exact rounding,"
              << " at precisions from " << lowest_precision_beside << '\n';
    // Below 5 decimals a x 10^p has at most 53 + 10 bits and is exact.
    EXPECT_GE(lowest_precision_beside, 5);
}

} // namespace
} // namespace conframe::detail
