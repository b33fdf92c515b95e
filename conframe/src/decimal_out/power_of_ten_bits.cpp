#include "decimal_out/power_of_ten_bits.h"

#include <array>
#include <bit>
#include <cstddef>

#include "float/bits.h"

namespace conframe::detail {

namespace {

// j = 28q + r with 0 <= r < 28: 10^r is 5^r x 2^r, and 5^27 still fits in
// 64 bits, so the product of 5^r and 10^(28q) held to 128 bits gives the
// power. 24 entries and a few multiplications instead of one entry per
// power: the constants of a program within one page (the size budget).
constexpr int step = 28;
constexpr int step_min = -12;
constexpr int step_max = 11;
static_assert(step * step_min <= pow10_parts_min && pow10_parts_min < step * (step_min + 1));
static_assert(step * step_max <= pow10_parts_max && pow10_parts_max < step * (step_max + 1));

// 10^(28q) x 2^(127 - floor(log2(10^(28q)))), truncated to 128 bits, from
// exact integer arithmetic.
constexpr std::array<u128, step_max - step_min + 1> pow10_steps = {{
    {0xE3E27A444D8D98B7u, 0xFD1B1B2308169B25u}, // 10^-336
    {0xE61ACF033D1A45DFu, 0x6FB92487298E33BDu}, // 10^-308
    {0xE858AD248F5C22C9u, 0xD1B3400F8F9CFF68u}, // 10^-280
    {0xEA9C227723EE8BCBu, 0x465E15A979C1CADCu}, // 10^-252
    {0xECE53CEC4A314EBDu, 0xA4F8BF5635246428u}, // 10^-224
    {0xEF340A98172AACE4u, 0x86FB897116C87C34u}, // 10^-196
    {0xF18899B1BC3F8CA1u, 0xDC44E6C3CB279AC1u}, // 10^-168
    {0xF3E2F893DEC3F126u, 0x5A89DBA3C3EFCCFAu}, // 10^-140
    {0xF64335BCF065D37Du, 0x4D4617B5FF4A16D5u}, // 10^-112
    {0xF8A95FCF88747D94u, 0x75A44C6397CE912Au}, // 10^-84
    {0xFB158592BE068D2Eu, 0xEED6E2F0F0D56712u}, // 10^-56
    {0xFD87B5F28300CA0Du, 0x8BCA9D6E188853FCu}, // 10^-28
    {0x8000000000000000u, 0x0000000000000000u}, // 10^0
    {0x813F3978F8940984u, 0x4000000000000000u}, // 10^28
    {0x82818F1281ED449Fu, 0xBFF8F10E7A8921A4u}, // 10^56
    {0x83C7088E1AAB65DBu, 0x792667C6DA79E0FAu}, // 10^84
    {0x850FADC09923329Eu, 0x03E2CF6BC604DDB0u}, // 10^112
    {0x865B86925B9BC5C2u, 0x0B8A2392BA45A9B2u}, // 10^140
    {0x87AA9AFF79042286u, 0x90FB44D2F05D0842u}, // 10^168
    {0x88FCF317F22241E2u, 0x441FECE3BDF81F03u}, // 10^196
    {0x8A5296FFE33CC92Fu, 0x82BD6B70D99AAA6Fu}, // 10^224
    {0x8BAB8EEFB6409C1Au, 0x1AD089B6C2F7548Eu}, // 10^252
    {0x8D07E33455637EB2u, 0xDB0B487B6423E1E8u}, // 10^280
    {0x8E679C2F5E44FF8Fu, 0x570F09EAA7EA7648u}, // 10^308
}};

// The step's 128 bits are short of its power by less than one unit, so the
// 192-bit product is short of the exact one by less than 2^64: it can only
// differ from it in s or in the half-unit bit when the bits of the product
// from 64 up to that bit are all ones or all zeros. No power in the range
// meets that; the unit tests check every one against exact arithmetic.
struct product192 {
    std::uint64_t high, middle, low;
};

product192 multiply_wide(u128 a, std::uint64_t b)
{
    const u128 low = multiply(a.lo, b);
    const u128 high = multiply(a.hi, b);
    const std::uint64_t middle = high.lo + low.hi;
    return {high.hi + (middle < high.lo ? 1u : 0u), middle, low.lo};
}

} // namespace

pow10_binary pow10_parts(int j)
{
    // 1741647 / 2^19 is log2(10) rounded down, close enough that the floor
    // of j x log2(10) comes out exactly over the whole range.
    const int exp = (j * 1741647) >> 19;
    const int q = (j - step * step_min) / step + step_min; // floor(j / 28)
    const int r = j - step * q;
    const std::uint64_t odd = small_power(5, r);
    const product192 p =
        multiply_wide(pow10_steps[static_cast<std::size_t>(q - step_min)], odd << std::countl_zero(odd));
    // The product has 192 bits or 191: s is its top 64, then the half bit.
    const bool full = (p.high >> 63) != 0;
    const std::uint64_t sig = full ? p.high : (p.high << 1) | (p.middle >> 63);
    const bool half_bit = ((full ? p.middle : p.middle << 1) >> 63) != 0;
    const bool positive = j >= 0;
    return pow10_binary{sig, exp, positive && j <= pow10_exact_max, positive && half_bit};
}

} // namespace conframe::detail
