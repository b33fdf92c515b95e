// The binary form of every power of ten a double can lie next to, against
// exact integers: the truncated significand, the exponent, and the rest.

#include <cstdint>

#include <gmp.h>
#include <gtest/gtest.h>

#include "decimal_out/power_of_ten_bits.h"

namespace conframe::detail {
namespace {

// 10^j = s x 2^(c - 63) + rest, worked out as num / den = 10^j x 2^(63 - c):
// s is the quotient, and the rest compares with half a unit as 2 x remainder
// with den.
struct exact_parts {
    std::uint64_t sig;
    long exp;
    int rest_vs_half; // sign of rest - half a unit
    bool exact;
};

exact_parts exact_pow10(long j)
{
    mpz_t num, den, quotient, remainder;
    mpz_inits(num, den, quotient, remainder, nullptr);
    mpz_ui_pow_ui(j >= 0 ? num : den, 10, static_cast<unsigned long>(j >= 0 ? j : -j));
    mpz_set_ui(j >= 0 ? den : num, 1);
    // c = floor(log2(num / den)): the bit lengths give it or one above it.
    long c = static_cast<long>(mpz_sizeinbase(num, 2)) - static_cast<long>(mpz_sizeinbase(den, 2));
    mpz_t scaled_num, scaled_den;
    mpz_inits(scaled_num, scaled_den, nullptr);
    for (;;) {
        mpz_set(scaled_num, num);
        mpz_set(scaled_den, den);
        if (63 - c >= 0) mpz_mul_2exp(scaled_num, scaled_num, static_cast<mp_bitcnt_t>(63 - c));
        else mpz_mul_2exp(scaled_den, scaled_den, static_cast<mp_bitcnt_t>(c - 63));
        mpz_fdiv_qr(quotient, remainder, scaled_num, scaled_den);
        if (mpz_sizeinbase(quotient, 2) > 64) ++c;
        else if (mpz_sizeinbase(quotient, 2) < 64) --c;
        else break;
    }
    exact_parts parts{};
    parts.sig = mpz_get_ui(quotient);
    parts.exp = c;
    parts.exact = mpz_sgn(remainder) == 0;
    mpz_mul_2exp(remainder, remainder, 1);
    parts.rest_vs_half = mpz_cmp(remainder, scaled_den);
    mpz_clears(num, den, quotient, remainder, scaled_num, scaled_den, nullptr);
    return parts;
}

TEST(Pow10Parts, EveryPowerAgainstExactIntegers)
{
    for (int j = pow10_parts_min; j <= pow10_parts_max; ++j) {
        const exact_parts want = exact_pow10(j);
        const pow10_binary got = pow10_parts(j);
        ASSERT_EQ(got.sig, want.sig) << "10^" << j;
        ASSERT_EQ(got.exp, want.exp) << "10^" << j;
        ASSERT_EQ(got.exact, want.exact) << "10^" << j;
        ASSERT_NE(want.rest_vs_half, 0) << "10^" << j << ": a rest of exactly one half";
        ASSERT_EQ(got.rounds_up, j >= 0 && want.rest_vs_half > 0) << "10^" << j;
    }
}

} // namespace
} // namespace conframe::detail
