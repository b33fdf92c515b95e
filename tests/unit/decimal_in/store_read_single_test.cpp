// Storing a read value into its single-precision target.

#include <cstdint>

#include <gtest/gtest.h>

#include "decimal_in/decimal_value.h"

namespace conframe::detail {
namespace {

constexpr std::uint64_t top_bit = 0x8000'0000'0000'0000u;
constexpr std::uint64_t all_ones = 0xFFFF'FFFF'FFFF'FFFFu;

// sig x 2^(exponent - 63), sig normalized.
ext80 finite(bool negative, int exponent, std::uint64_t sig)
{
    return {sig, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383))};
}

struct store_case {
    const char* what;
    ext80 value;
    std::uint32_t stored;
};

TEST(StoreReadSingle, ByMagnitude)
{
    const store_case cases[] = {
        {"+inf", {top_bit, 0x7FFF}, 0x7F80'0000u},
        {"-inf", {top_bit, 0xFFFF}, 0xFF80'0000u},
        {"+NAN", {0xC000'0000'0000'0000u, 0x7FFF}, 0x7FC0'0000u},
        {"-NAN", {0xC000'0000'0000'0000u, 0xFFFF}, 0xFFC0'0000u},
        {"largest extended", {all_ones, 0x7FFE}, 0x7F80'0000u},
        {"2^128", finite(false, 128, top_bit), 0x7F80'0000u},
        {"-2^128", finite(true, 128, top_bit), 0xFF80'0000u},
        {"just below 2^128, toward zero", finite(false, 127, all_ones), 0x7F7F'FFFFu},
        {"-(just below 2^128)", finite(true, 127, all_ones), 0xFF7F'FFFFu},
        {"2^128 - 2^103, toward zero", finite(false, 127, 0xFFFF'FF80'0000'0000u), 0x7F7F'FFFFu},
        {"2^127", finite(false, 127, top_bit), 0x7F00'0000u},
        {"2^127 + 3/4 unit, toward zero", finite(false, 127, 0x8000'00C0'0000'0000u), 0x7F00'0000u},
        {"just below 2^127 rounds up to it", finite(false, 126, all_ones), 0x7F00'0000u},
        {"+0", {0, 0x0000}, 0x0000'0000u},
        {"-0", {0, 0x8000}, 0x8000'0000u},
        {"1 + 2^-24, tie to even", finite(false, 0, 0x8000'0080'0000'0000u), 0x3F80'0000u},
        {"1 + 3 x 2^-24, tie to even", finite(false, 0, 0x8000'0180'0000'0000u), 0x3F80'0002u},
        {"2^-126 less a little rounds up", finite(false, -127, all_ones), 0x0080'0000u},
        {"2^-149", finite(false, -149, top_bit), 0x0000'0001u},
        {"1.5 x 2^-149, tie to even", finite(false, -149, 0xC000'0000'0000'0000u), 0x0000'0002u},
        {"just below 2^-149 is zero", finite(false, -150, all_ones), 0x0000'0000u},
        {"-(just below 2^-149)", finite(true, -150, all_ones), 0x8000'0000u},
        {"2^-150", finite(false, -150, top_bit), 0x0000'0000u},
        {"extended denormal", {1, 0x8000}, 0x8000'0000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store_read_single(c.value), c.stored) << c.what;
}

} // namespace
} // namespace conframe::detail
