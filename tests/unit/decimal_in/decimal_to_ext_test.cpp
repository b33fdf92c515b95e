// Forming the extended value of typed digits and storing it into a single.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "decimal_in/decimal_value.h"

namespace conframe::detail {
namespace {

struct stored_case {
    const char* typed; // the number as a user types it, for the failure message
    decimal_digits digits;
    std::uint32_t stored;
};

std::uint32_t read_and_store(const decimal_digits& d)
{
    unsigned flags = 0;
    return store_read_single(decimal_to_ext(d, flags));
}

TEST(DecimalToExt, StoredSinglePatterns)
{
    // {negative, M, D, P, E}
    const stored_case cases[] = {
        {"1e", {false, 1, 1, 1, 0}, 0x3F80'0000u},
        {"1.5e3", {false, 15, 2, 1, 3}, 0x44BB'8000u},
        {".5", {false, 5, 1, 0, 0}, 0x3F00'0000u},
        {"5.", {false, 5, 1, 1, 0}, 0x40A0'0000u},
        {"-0", {true, 0, 0, 0, 0}, 0x8000'0000u},
        {"0e5000", {false, 0, 0, 0, 5000}, 0x0000'0000u},
        {"3e38", {false, 3, 1, 1, 38}, 0x7F61'B1E5u},
        {"3.4028236e38", {false, 34028236, 8, 1, 38}, 0x7F7F'FFFFu},
        {"3.5e38", {false, 35, 2, 1, 38}, 0x7F80'0000u},
        {"1e39", {false, 1, 1, 1, 39}, 0x7F80'0000u},
        {"-1e39", {true, 1, 1, 1, 39}, 0xFF80'0000u},
        {"1e-45", {false, 1, 1, 1, -45}, 0x0000'0000u},
        {"-1e-50", {true, 1, 1, 1, -50}, 0x8000'0000u},
        {"1e4933", {false, 1, 1, 1, 4933}, 0x7F80'0000u},
        {"1e5000", {false, 1, 1, 1, 5000}, 0x7F80'0000u},
        {"1e-5000", {false, 1, 1, 1, -5000}, 0x0000'0000u},
        {"-1e-5000", {true, 1, 1, 1, -5000}, 0x8000'0000u},
        // The smallest subnormal single is kept once the value reaches it.
        {"1.5e-45", {false, 15, 2, 1, -45}, 0x0000'0001u},
        // The digits after the eighteenth are dropped, not rounded: both lie
        // above a midpoint between neighbouring singles.
        {"16777217", {false, 16777217, 8, 8, 0}, 0x4B80'0000u},
        {"16777217.00000000000000000001", {false, 167772170000000000u, 18, 8, 0}, 0x4B80'0000u},
        {"1.0000000596046447753906251", {false, 100000005960464477u, 18, 1, 0}, 0x3F80'0000u},
        // Significant digits only start after the zeros behind the point.
        {"0.000123", {false, 123, 3, -3, 0}, 0x3900'F990u},
        {"12300000000000000000000000e-20", {false, 123000000000000000u, 18, 26, -20}, 0x47F0'3C00u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_and_store(c.digits), c.stored) << c.typed;
}

TEST(DecimalToExt, NoNonzeroDigitIsZeroWhateverTheExponent)
{
    for (const std::int32_t exponent : {0, 4932, 4933, 1'000'000'000, -1'000'000'000}) {
        unsigned flags = 0;
        const ext80 plus = decimal_to_ext({false, 0, 0, 1, exponent}, flags);
        const ext80 minus = decimal_to_ext({true, 0, 0, -7, exponent}, flags);
        EXPECT_EQ(plus.sig, 0u);
        EXPECT_EQ(plus.sign_exp, 0x0000);
        EXPECT_EQ(minus.sig, 0u);
        EXPECT_EQ(minus.sign_exp, 0x8000);
        EXPECT_EQ(flags, 0u);
    }
}

TEST(DecimalToExt, ExponentBeyond4932Saturates)
{
    unsigned flags = 0;
    const ext80 huge = decimal_to_ext({true, 1, 1, 1, 4933}, flags);
    EXPECT_EQ(huge.sig, 0xFFFF'FFFF'FFFF'FFFFu);
    EXPECT_EQ(huge.sign_exp, 0xFFFE);
    const ext80 tiny = decimal_to_ext({true, 999, 3, 3, -4933}, flags);
    EXPECT_EQ(tiny.sig, 0u);
    EXPECT_EQ(tiny.sign_exp, 0x8000);
    EXPECT_EQ(flags, 0u);
}

TEST(DecimalToExt, ProductBeyondExtendedRangeOverflows)
{
    // 2e4932 and 20e4931 reach the same product.
    for (const decimal_digits d :
         {decimal_digits{false, 2, 1, 1, 4932}, decimal_digits{false, 2, 1, 2, 4931}}) {
        unsigned flags = 0;
        decimal_to_ext(d, flags);
        EXPECT_EQ(flags & (fl_overflow | fl_inexact), fl_overflow | fl_inexact);
    }
}

TEST(DecimalToExt, LargestTypedPowerStaysFinite)
{
    // 1e4932 and 1.18e4932 are within range.
    for (const decimal_digits d :
         {decimal_digits{false, 1, 1, 1, 4932}, decimal_digits{false, 118, 3, 1, 4932}}) {
        unsigned flags = 0;
        const ext80 v = decimal_to_ext(d, flags);
        EXPECT_EQ(flags & fl_overflow, 0u);
        EXPECT_EQ(v.sign_exp, 0x7FFE);
    }
}

TEST(DecimalToExt, PowerBeyond4932IsInfiniteWithoutCondition)
{
    // Digits ahead of the point push k past 4932 although E itself is in range:
    // 10000e4930 is M x 10^4934, infinity; .0001e-4930 is M / 10^4934, zero.
    unsigned flags = 0;
    const ext80 up = decimal_to_ext({true, 1, 1, 5, 4930}, flags);
    EXPECT_EQ(up.sig, 0x8000'0000'0000'0000u);
    EXPECT_EQ(up.sign_exp, 0xFFFF);
    const ext80 down = decimal_to_ext({false, 1, 1, -3, -4930}, flags);
    EXPECT_EQ(down.sig, 0u);
    EXPECT_EQ(down.sign_exp, 0x0000);
    // Thirty thousand zeros behind the point, and as many digits ahead of it.
    const ext80 far_down = decimal_to_ext({false, 5, 1, -30'000, 0}, flags);
    EXPECT_EQ(far_down.sig, 0u);
    const ext80 far_up = decimal_to_ext({false, 123456789012345678u, 18, 30'000, 4932}, flags);
    EXPECT_EQ(far_up.sign_exp, 0x7FFF);
    EXPECT_EQ(flags, 0u);
}

TEST(DecimalToExt, QuotientUnderflowsGradually)
{
    // 1e-4932 lies below the smallest normal extended value, about 3.4e-4932.
    unsigned flags = 0;
    const ext80 v = decimal_to_ext({false, 1, 1, 1, -4932}, flags); // 1e-4932
    EXPECT_EQ(v.sign_exp, 0x0000);
    EXPECT_NE(v.sig, 0u);
    EXPECT_EQ(flags & (fl_underflow | fl_inexact), fl_underflow | fl_inexact);
    EXPECT_EQ(flags & fl_overflow, 0u);
}

TEST(DecimalToExt, ExactValuesRaiseNothing)
{
    unsigned flags = 0;
    const ext80 v = decimal_to_ext({false, 123456789012345678u, 18, 18, 0}, flags);
    EXPECT_EQ(v.sig, 123456789012345678u << 7);
    EXPECT_EQ(v.sign_exp, 16383 + 56);
    decimal_to_ext({false, 15, 2, 1, 3}, flags);  // 1500
    decimal_to_ext({false, 375, 3, 0, 0}, flags); // 0.375
    decimal_to_ext({false, 1, 1, 1, 27}, flags);  // 10^27, the largest exact power
    EXPECT_EQ(flags, 0u);
    decimal_to_ext({false, 1, 1, 0, 0}, flags); // 0.1
    EXPECT_EQ(flags, fl_inexact);
}

} // namespace
} // namespace conframe::detail
