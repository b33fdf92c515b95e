// The number of digits ahead of the point, against exact rationals, at every
// power of ten a double can lie next to.

#include <bit>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "exact_decimal.h"
#include "decimal_out/decimal_exponent.h"

namespace conframe::detail {
namespace {

using testing::exact_decimal_exponent;
using testing::split_double;

int decimal_exponent_of(std::uint64_t bits)
{
    const auto parts = split_double(bits & ~(std::uint64_t{1} << 63));
    return decimal_exponent({parts.f, static_cast<int>(parts.e)});
}

TEST(DecimalExponent, FixedPoints)
{
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(5.0)), 1);
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(0.5)), 0);
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(0.05)), -1);
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(1.0)), 1);
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(10.0)), 2);
    EXPECT_EQ(decimal_exponent_of(std::bit_cast<std::uint64_t>(9.999999999999998)), 1);
    EXPECT_EQ(decimal_exponent_of(0x0000'0000'0000'0001u), -323); // 4.9e-324
    EXPECT_EQ(decimal_exponent_of(0x7FEF'FFFF'FFFF'FFFFu), 309);  // 1.8e308
}

TEST(DecimalExponent, DoublesAroundEveryPowerOfTen)
{
    mpfr_t power;
    mpfr_init2(power, 53);
    mpz_t exact;
    mpz_init(exact);
    for (long j = -324; j <= 308; ++j) {
        // The double nearest 10^j and its neighbours on both sides.
        mpz_ui_pow_ui(exact, 10, static_cast<unsigned long>(j < 0 ? -j : j));
        mpfr_set_z(power, exact, MPFR_RNDN);
        if (j < 0) mpfr_ui_div(power, 1, power, MPFR_RNDN);
        const std::uint64_t nearest = std::bit_cast<std::uint64_t>(mpfr_get_d(power, MPFR_RNDN));
        for (std::uint64_t bits = nearest - 2; bits <= nearest + 2; ++bits) {
            if (bits == 0 || bits >= 0x7FF0'0000'0000'0000u) continue;
            ASSERT_EQ(decimal_exponent_of(bits), exact_decimal_exponent(bits)) << std::hex << bits;
        }
    }
    mpz_clear(exact);
    mpfr_clear(power);
}

TEST(DecimalExponent, RandomDoubles)
{
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::uint64_t> finite(1, 0x7FEF'FFFF'FFFF'FFFFu);
    for (int i = 0; i < 20'000; ++i) {
        const std::uint64_t bits = finite(rng);
        ASSERT_EQ(decimal_exponent_of(bits), exact_decimal_exponent(bits)) << std::hex << bits;
    }
}

} // namespace
} // namespace conframe::detail
