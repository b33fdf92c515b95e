// The product from 32-bit halves, kept for compilers without a 128-bit
// integer type, against the product the compiler forms.

#include "float/bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace conframe::test {
namespace {

using namespace conframe::detail;

#if defined(__SIZEOF_INT128__)
TEST(Bits, ProductFromHalvesIsTheFullProduct)
{
    std::mt19937_64 random(0xB175);
    const std::uint64_t edges[] = {0, 1, 0xFFFF'FFFFu, 0x1'0000'0000u, 0x8000'0000'0000'0000u,
                                   0xFFFF'FFFF'FFFF'FFFFu, 0xFFFF'FFFF'0000'0001u};
    auto check = [](std::uint64_t a, std::uint64_t b) {
        const native_u128 want = static_cast<native_u128>(a) * b;
        const u128 got = multiply_by_halves(a, b);
        ASSERT_EQ(got.hi, static_cast<std::uint64_t>(want >> 64)) << std::hex << a << " x " << b;
        ASSERT_EQ(got.lo, static_cast<std::uint64_t>(want)) << std::hex << a << " x " << b;
    };
    for (std::uint64_t a : edges)
        for (std::uint64_t b : edges) check(a, b);
    for (int i = 0; i < 100000; ++i) check(random(), random());
}
#endif

} // namespace
} // namespace conframe::test
