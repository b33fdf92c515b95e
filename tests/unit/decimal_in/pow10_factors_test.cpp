// The factor table of the powers of ten, derived from exact integers.

#include <cstdint>

#include <gmp.h>
#include <gtest/gtest.h>

#include "decimal_in/power_of_ten_factors.h"

namespace conframe::detail {
namespace {

struct rounded_power {
    ext80 value;
    bool exact;
};

// 10^n rounded once to the nearest extended value, ties to even.
rounded_power nearest_extended_pow10(unsigned long n)
{
    mpz_t power, top, rest, half;
    mpz_inits(power, top, rest, half, nullptr);
    mpz_ui_pow_ui(power, 10, n);
    long length = static_cast<long>(mpz_sizeinbase(power, 2));
    const long dropped = length > 64 ? length - 64 : 0;
    mpz_fdiv_q_2exp(top, power, static_cast<mp_bitcnt_t>(dropped));
    mpz_fdiv_r_2exp(rest, power, static_cast<mp_bitcnt_t>(dropped));
    bool exact = mpz_sgn(rest) == 0;
    if (dropped > 0) {
        mpz_setbit(half, static_cast<mp_bitcnt_t>(dropped - 1));
        const int against_half = mpz_cmp(rest, half);
        if (against_half > 0 || (against_half == 0 && mpz_odd_p(top))) mpz_add_ui(top, top, 1);
    }
    if (mpz_sizeinbase(top, 2) > 64) { // the rounding carried into a new bit
        mpz_fdiv_q_2exp(top, top, 1);
        ++length;
    }
    mpz_mul_2exp(top, top, static_cast<mp_bitcnt_t>(64 - mpz_sizeinbase(top, 2)));
    const rounded_power r{{mpz_get_ui(top), static_cast<std::uint16_t>(16383 + length - 1)}, exact};
    mpz_clears(power, top, rest, half, nullptr);
    return r;
}

TEST(Pow10Factors, EachFactorIsItsDocumentedRoundingOfTheExactPower)
{
    for (std::size_t i = 0; i < pow10_factors.size(); ++i) {
        const unsigned long n = 1ul << (i + pow10_first_factor_bit);
        const rounded_power nearest = nearest_extended_pow10(n);
        const std::uint64_t units_below = n == 128 ? 1 : n == 256 ? 2 : 0;
        EXPECT_EQ(pow10_factors[i].sig, nearest.value.sig - units_below) << "10^" << n;
        EXPECT_EQ(pow10_factors[i].sign_exp, nearest.value.sign_exp) << "10^" << n;
        EXPECT_EQ(nearest.exact, n <= 16) << "10^" << n;
    }
}

TEST(Pow10Factors, SmallPowersAreExact)
{
    std::uint64_t power = 1;
    for (const std::uint64_t entry : pow10_small) {
        EXPECT_EQ(entry, power);
        power *= 10;
    }
}

} // namespace
} // namespace conframe::detail
