// Powers of ten rounded once to the extended format, against MPFR.

#include <cstdint>

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "decimal_out/nearest_power_of_ten.h"

namespace conframe::detail {
namespace {

TEST(NearestPow10, EveryPowerADoubleCanMeet)
{
    mpfr_t rounded;
    mpfr_init2(rounded, 64);
    mpz_t power, sig;
    mpz_inits(power, sig, nullptr);
    for (int n = 0; n <= 308; ++n) {
        mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(n));
        const int ternary = mpfr_set_z(rounded, power, MPFR_RNDN);
        mpfr_get_z_2exp(sig, rounded);
        mpz_mul_2exp(sig, sig, 64 - mpz_sizeinbase(sig, 2));
        const ext80 got = nearest_pow10(n);
        EXPECT_EQ(got.sig, mpz_get_ui(sig)) << "10^" << n;
        // MPFR's exponent counts a significand in [1/2, 1).
        EXPECT_EQ(got.sign_exp, 16383 + mpfr_get_exp(rounded) - 1) << "10^" << n;
        EXPECT_EQ(ternary == 0, n <= 27) << "10^" << n;
    }
    mpz_clears(power, sig, nullptr);
    mpfr_clear(rounded);
}

} // namespace
} // namespace conframe::detail
