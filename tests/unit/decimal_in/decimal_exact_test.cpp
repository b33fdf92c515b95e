// Decimal value formation against exact arithmetic: M x 10^k rounded once
// where the power of ten is exact, and elsewhere a model of the chain of
// rounded products computed with MPFR from the exact factors.

#include <bit>
#include <cstdint>
#include <iostream>
#include <random>

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "decimal_in/decimal_value.h"
#include "ext80_mpfr.h"

namespace conframe::detail {
namespace {

using testing::ext_precision;
using testing::ext_range_scope;
using testing::mpfr_number;
using testing::to_ext80;

// The largest power of ten with an exact extended value: 5^27 < 2^64 < 5^28.
constexpr int exact_pow10_max = 27;

// The factor 10^(2^bit) as the table documents it, from the exact power.
void table_factor(mpfr_ptr out, int bit)
{
    const unsigned long n = 1ul << bit;
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 10, n);
    mpfr_set_z(out, power, MPFR_RNDN);
    mpz_clear(power);
    for (int units = n == 128 ? 1 : n == 256 ? 2 : 0; units > 0; --units)
        mpfr_nextbelow(out);
}

// 10^n as the chain forms it: 10^(n mod 8), times each factor in turn, every
// product rounded to 64 bits.
void chain_pow10(mpfr_ptr out, int n)
{
    mpfr_set_ui(out, 1, MPFR_RNDN);
    for (int i = 0; i < n % 8; ++i)
        mpfr_mul_ui(out, out, 10, MPFR_RNDN);
    mpfr_number factor;
    for (int bit = 3; bit <= 12; ++bit) {
        if ((n >> bit) & 1) {
            table_factor(factor.get(), bit);
            mpfr_mul(out, out, factor.get(), MPFR_RNDN);
        }
    }
}

// The power of ten that the value is scaled by: exact where that fits in the
// extended format, the chain elsewhere.
void model_pow10(mpfr_ptr out, int n)
{
    if (n <= exact_pow10_max) {
        mpz_t power;
        mpz_init(power);
        mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(n));
        mpfr_set_z(out, power, MPFR_RNDN);
        mpz_clear(power);
        return;
    }
    chain_pow10(out, n);
}

struct expected_value {
    ext80 value;
    unsigned flags;
};

// M x 10^k (or M / 10^-k) rounded once to the extended format, with the
// conditions that rounding raises. |k| <= 4932.
expected_value model_decimal(std::uint64_t m, int k, bool negative)
{
    const ext_range_scope range;
    mpfr_number power;
    mpfr_number digits;
    mpfr_number result;
    model_pow10(power.get(), k < 0 ? -k : k);
    mpfr_set_ui(digits.get(), m, MPFR_RNDN);
    mpfr_clear_flags();
    int ternary = k >= 0 ? mpfr_mul(result.get(), digits.get(), power.get(), MPFR_RNDN)
                         : mpfr_div(result.get(), digits.get(), power.get(), MPFR_RNDN);
    // Tiny after rounding to 64 bits with an unbounded exponent, as the
    // extended core reports underflow.
    const bool tiny = mpfr_regular_p(result.get()) && mpfr_get_exp(result.get()) < -16381;
    ternary = mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    unsigned flags = ternary != 0 ? fl_inexact : 0u;
    if (mpfr_overflow_p()) flags |= fl_overflow | fl_inexact;
    if (tiny && ternary != 0) flags |= fl_underflow;
    if (negative) mpfr_neg(result.get(), result.get(), MPFR_RNDN);
    return {to_ext80(result.get()), flags};
}

// The single nearest the extended value, with gradual underflow.
std::uint32_t nearest_single(ext80 v)
{
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_number exact;
    mpfr_number single(24);
    {
        const ext_range_scope range;
        testing::from_ext80(exact.get(), v);
    }
    const int ternary = mpfr_set(single.get(), exact.get(), MPFR_RNDN);
    mpfr_subnormalize(single.get(), ternary, MPFR_RNDN);
    const float f = mpfr_get_flt(single.get(), MPFR_RNDN); // exact: it has 24 bits
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return std::bit_cast<std::uint32_t>(f);
}

std::uint64_t random_digits(std::mt19937_64& rng, int count)
{
    std::uniform_int_distribution<int> digit(0, 9), leading(1, 9);
    std::uint64_t m = static_cast<std::uint64_t>(leading(rng));
    for (int i = 1; i < count; ++i)
        m = m * 10 + static_cast<std::uint64_t>(digit(rng));
    return m;
}

TEST(Pow10Ext, EveryFinitePowerMatchesTheChainModel)
{
    mpfr_number power;
    for (int n = 0; n <= 4932; ++n) {
        unsigned flags = 0;
        const ext80 got = pow10_ext(n, flags);
        {
            const ext_range_scope range;
            chain_pow10(power.get(), n);
        }
        const ext80 expected = to_ext80(power.get());
        ASSERT_EQ(got.sig, expected.sig) << "10^" << n;
        ASSERT_EQ(got.sign_exp, expected.sign_exp) << "10^" << n;
        EXPECT_EQ(flags & ~fl_inexact, 0u) << "10^" << n;
    }
    unsigned flags = 0;
    const ext80 beyond = pow10_ext(4933, flags);
    EXPECT_EQ(beyond.sig, 0x8000'0000'0000'0000u);
    EXPECT_EQ(beyond.sign_exp, 0x7FFF);
    EXPECT_EQ(flags, 0u);
}

TEST(DecimalToExt, RandomDigitStringsMatchTheExactModel)
{
    constexpr int cases = 400'000;
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<int> count_of(1, 18), point_of(-40, 40), coin(0, 1);
    std::uniform_int_distribution<int> small_k(-exact_pow10_max, exact_pow10_max);
    std::uniform_int_distribution<int> any_k(-4960, 4960);
    int mismatches = 0, stores_checked = 0, overflows = 0, infinite_powers = 0;
    for (int i = 0; i < cases && mismatches < 10; ++i) {
        const int count = count_of(rng);
        const std::uint64_t m = random_digits(rng, count);
        const int k = coin(rng) ? small_k(rng) : any_k(rng);
        // Split k = E + P - D with E within the typed range.
        int point = point_of(rng);
        int exponent = k - point + count;
        if (exponent > 4932 || exponent < -4932) {
            exponent = exponent > 0 ? 4932 : -4932;
            point = k - exponent + count;
        }
        const bool negative = coin(rng) != 0;
        const decimal_digits d{negative, m, count, point, exponent};

        unsigned flags = 0;
        const ext80 got = decimal_to_ext(d, flags);
        expected_value expected{};
        if (k > 4932)
            expected = {
                {0x8000'0000'0000'0000u, static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF)},
                0};
        else if (k < -4932)
            expected = {{0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)}, 0};
        else
            expected = model_decimal(m, k, negative);
        const bool same = got.sig == expected.value.sig &&
                          got.sign_exp == expected.value.sign_exp &&
                          (flags & ~fl_denormal) == expected.flags;
        if (!same) ++mismatches;
        overflows += (expected.flags & fl_overflow) != 0;
        infinite_powers += k > 4932 || k < -4932;
        EXPECT_TRUE(same) << "M=" << m << " D=" << count << " P=" << point << " E=" << exponent
                          << " k=" << k << " got " << std::hex << got.sign_exp << ':' << got.sig
                          << " flags " << flags << ", expected " << expected.value.sign_exp << ':'
                          << expected.value.sig << " flags " << expected.flags;

        // The ordinary store rounds to nearest between 2^-149 and 2^127.
        const std::uint32_t stored = store_read_single(got);
        if (same && (got.sign_exp & 0x7FFF) >= 16383 - 149 &&
            (got.sign_exp & 0x7FFF) < 16383 + 127 && got.sig != 0) {
            ++stores_checked;
            EXPECT_EQ(stored, nearest_single(got)) << "M=" << m << " k=" << k;
        }
    }
    std::cout << cases << " digit strings: " << overflows << " overflow, " << infinite_powers
              << " beyond 10^4932, " << stores_checked << " stores checked\n";
    EXPECT_GT(stores_checked, cases / 50);
    EXPECT_GT(overflows, 0);
}

TEST(DecimalToExt, QuotientsNearTheBottomOfTheRangeMatchTheExactModel)
{
    // Only M / 10^4932 with M up to 3 falls below the smallest normal value:
    // a smaller quotient needs a power beyond 10^4932, which gives zero.
    int underflows = 0;
    for (std::uint64_t m = 1; m <= 2000; ++m) {
        const int count = m < 10 ? 1 : m < 100 ? 2 : m < 1000 ? 3 : 4;
        for (int k = -4932; k <= -4925; ++k) {
            unsigned flags = 0;
            const ext80 got = decimal_to_ext({false, m, count, count, k}, flags);
            const expected_value expected = model_decimal(m, k, false);
            underflows += (expected.flags & fl_underflow) != 0;
            ASSERT_EQ(got.sig, expected.value.sig) << m << "e" << k;
            ASSERT_EQ(got.sign_exp, expected.value.sign_exp) << m << "e" << k;
            ASSERT_EQ(flags & ~fl_denormal, expected.flags) << m << "e" << k;
        }
    }
    EXPECT_EQ(underflows, 3);
}

} // namespace
} // namespace conframe::detail
