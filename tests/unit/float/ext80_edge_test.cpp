// Named edge cases of the extended arithmetic with their expected encodings
// and conditions, independent of the host processor.

#include "ext80_support.h"

#include <conframe/detail/ext80.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace conframe::test {
namespace {

using namespace conframe::detail;

// The significand of an exact power of two: the extended format stores its integer bit explicitly,
// so 1.0, infinity and the smallest normal all carry this bit.
constexpr std::uint64_t one_sig = 0x8000'0000'0000'0000u;
constexpr std::uint64_t all_ones = 0xFFFF'FFFF'FFFF'FFFFu;
constexpr ext80 one = ext_pow2(0);
// A significand of 0xC000... is 1.5 when read as sig / 2^63, so the value is 1.5 * 2^1 = 3.
constexpr ext80 three = ext_pow2(1, 0xC000'0000'0000'0000u);
constexpr ext80 minus_three = ext_pow2(1, 0xC000'0000'0000'0000u, true);
constexpr ext80 plus_zero = ext(false, 0, 0);
constexpr ext80 minus_zero = ext(true, 0, 0);
constexpr ext80 plus_inf = ext(false, 0x7FFF, one_sig);
constexpr ext80 minus_inf = ext(true, 0x7FFF, one_sig);
// Built with ext() because the smallest normal is 2^-16382, stored as field 1. Field 0 keeps that
// same scale without the integer bit, so min_denormal below is 2^-16382 * 2^-63 = 2^-16445, which
// ext_pow2 cannot express.
constexpr ext80 min_normal = ext(false, 1, one_sig);
constexpr ext80 min_denormal = ext(false, 0, 1);
// The payload belongs in the low 62 bits; bit 63 is the integer bit and bit 62 marks the NaN as
// quiet. A payload of 0 is valid here.
constexpr ext80 quiet_nan(bool negative, std::uint64_t payload) { return ext(negative, 0x7FFF, 0xC000'0000'0000'0000u | payload); }
// The payload must not be 0, which would encode +infinity, and must leave bit 62 clear, which
// would make the NaN quiet.
constexpr ext80 signaling_nan(std::uint64_t payload) { return ext(false, 0x7FFF, one_sig | payload); }

// One row of the arithmetic table. The flags field is the complete expected set, so 0 demands that
// the operation raises none of the named conditions.
struct binary_case {
    char const* name;
    ext80 (*operation)(ext80, ext80, unsigned&);
    ext80 a;
    ext80 b;
    ext80 expected;
    unsigned flags;
};

// Rounding rows are measured against the last place of the result. For 1 that place is 2^-63:
// adding 2^-64 is exactly half of it and goes to the even neighbour 1, while 3 * 2^-65 is three
// quarters of it and gives one_sig | 1. Underflow is expected only for a result that is both tiny
// and inexact, so min_normal / 2 raises nothing.
TEST(Ext80Edge, Arithmetic)
{
    binary_case const cases[] = {
        {"x - x is +0", ext_sub, three, three, plus_zero, 0},
        {"(-x) - (-x) is +0", ext_sub, minus_three, minus_three, plus_zero, 0},
        {"(-x) + x is +0", ext_add, minus_three, three, plus_zero, 0},
        {"-0 + -0 is -0", ext_add, minus_zero, minus_zero, minus_zero, 0},
        {"-0 - +0 is -0", ext_sub, minus_zero, plus_zero, minus_zero, 0},
        {"+0 + -0 is +0", ext_add, plus_zero, minus_zero, plus_zero, 0},
        {"1 + 2^-64 ties to even", ext_add, one, ext_pow2(-64), one, fl_inexact},
        {"1 + 3*2^-65 rounds up", ext_add, one, ext_pow2(-64, 0xC000'0000'0000'0000u), ext_pow2(0, one_sig | 1), fl_inexact},
        {"inf - inf", ext_sub, plus_inf, plus_inf, ext_indefinite, fl_invalid},
        {"0 * inf", ext_mul, plus_zero, minus_inf, ext_indefinite, fl_invalid},
        {"0 / 0", ext_div, minus_zero, plus_zero, ext_indefinite, fl_invalid},
        {"inf / inf", ext_div, plus_inf, minus_inf, ext_indefinite, fl_invalid},
        {"1 / 0", ext_div, one, plus_zero, plus_inf, fl_divzero},
        {"1 / -0", ext_div, one, minus_zero, minus_inf, fl_divzero},
        {"denormal / 0 reports only the division by zero", ext_div, min_denormal, plus_zero, plus_inf, fl_divzero},
        {"inf / denormal", ext_div, plus_inf, min_denormal, plus_inf, fl_denormal},
        {"largest + largest overflows", ext_add, ext_max_finite, ext_max_finite, plus_inf, fl_overflow | fl_inexact},
        {"2^16383 * 2 overflows", ext_mul, ext_pow2(16383), ext_pow2(1), plus_inf, fl_overflow | fl_inexact},
        // Exact at 64 bits with an unbounded exponent, so tiny; as a
        // denormal it is halfway and rounds to the smallest normal.
        {"smallest normal * (1 - 2^-64)", ext_mul, min_normal, ext_pow2(-1, all_ones), min_normal,
         fl_underflow | fl_inexact},
        {"exact subnormal result is no underflow", ext_mul, min_normal, ext_pow2(-1), ext(false, 0, 0x4000'0000'0000'0000u), 0},
        {"half the smallest denormal ties to zero", ext_mul, min_denormal, ext_pow2(-1), plus_zero,
         fl_denormal | fl_underflow | fl_inexact},
        {"signalling and quiet NaN give the quiet one", ext_add, signaling_nan(0x3FFF'FFFF'FFFF'FFFFu), quiet_nan(false, 1),
         quiet_nan(false, 1), fl_invalid},
        {"two quiet NaNs give the larger significand", ext_mul, quiet_nan(true, 2), quiet_nan(false, 7), quiet_nan(false, 7), 0},
        {"equal NaN significands give the positive one", ext_div, quiet_nan(true, 5), quiet_nan(false, 5), quiet_nan(false, 5), 0},
        {"signalling NaN is quieted", ext_sub, one, signaling_nan(9), quiet_nan(false, 9), fl_invalid},
        {"a NaN hides a denormal operand", ext_add, quiet_nan(false, 3), min_denormal, quiet_nan(false, 3), 0},
        {"unnormal operand is invalid", ext_add, ext(false, 0x3FFF, 0x4000'0000'0000'0000u), one, ext_indefinite, fl_invalid},
        {"pseudo-denormal reads as a denormal", ext_add, ext(false, 0, one_sig), plus_zero, min_normal, fl_denormal},
    };
    for (binary_case const& c : cases) {
        // Starts from zero for each row, so a condition raised by an earlier row cannot satisfy or
        // spoil this one.
        unsigned flags = 0;
        ext80 const r = c.operation(c.a, c.b, flags);
        // Compares encodings rather than values: +0 and -0 must differ here, and NaNs, which never
        // compare equal as numbers, must match down to the payload.
        EXPECT_EQ(hex(r), hex(c.expected)) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

// The root of the smallest denormal shares its significand with sqrt(2): 2^-16445 has an odd
// exponent, so the root is 2^-8223 * sqrt(2). That is well inside the normal range, hence denormal
// and inexact but no underflow. For negative operands, invalid takes the place of the denormal
// condition.
TEST(Ext80Edge, SquareRoot)
{
    struct {
        char const* name;
        ext80 a;
        ext80 expected;
        unsigned flags;
    } const cases[] = {
        {"sqrt(-0) is -0", minus_zero, minus_zero, 0},
        {"sqrt(-1) is invalid", ext_neg(one), ext_indefinite, fl_invalid},
        {"sqrt(-denormal) reports only invalid", ext_neg(min_denormal), ext_indefinite, fl_invalid},
        {"sqrt(+inf)", plus_inf, plus_inf, 0},
        {"sqrt(4)", ext_pow2(2), ext_pow2(1), 0},
        {"sqrt(2)", ext_pow2(1), ext_pow2(0, 0xB504'F333'F9DE'6484u), fl_inexact},
        {"sqrt(smallest denormal) = 2^-8222.5", min_denormal, ext_pow2(-8223, 0xB504'F333'F9DE'6484u), fl_denormal | fl_inexact},
    };
    for (auto const& c : cases) {
        unsigned flags = 0;
        ext80 const r = ext_sqrt(c.a, flags);
        EXPECT_EQ(hex(r), hex(c.expected)) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

// Shared by the single and double tables. The expected bits are 64 wide, and a single result is
// zero-extended before the comparison, so its rows leave the upper half zero.
struct narrowing_case {
    char const* name;
    ext80 a;
    rounding mode;
    std::uint64_t expected;
    unsigned flags;
};

constexpr rounding nearest = rounding::nearest_even;
constexpr rounding toward_zero = rounding::toward_zero;

// A single keeps 24 significand bits, so the low 40 of the 64 are rounded away. The largest single
// is 2^128 - 2^104, and 2^128 - 2^103 lies halfway to 2^128: nearest goes up to infinity, and one
// unit less in the extended significand stays finite. Toward zero, the same halfway value is
// merely inexact, but 2^128 itself reports overflow even though the result is the largest finite
// number.
TEST(Ext80Edge, StoreToSingle)
{
    // NaN rows keep payload bits 62 to 40 and drop the rest without reporting inexact. In
    // 0x8000'0100'0000'0000 bit 40 becomes fraction bit 0, and setting the quiet bit gives
    // 0xFFC0'0001; a payload of 1 lies below bit 40 and vanishes.
    narrowing_case const cases[] = {
        {"just below 2^128 - 2^103", ext_pow2(127, 0xFFFF'FF7F'FFFF'FFFFu), nearest, 0x7F7F'FFFF, fl_inexact},
        {"2^128 - 2^103 overflows", ext_pow2(127, 0xFFFF'FF80'0000'0000u), nearest, 0x7F80'0000, fl_overflow | fl_inexact},
        {"-(2^128 - 2^103) overflows", ext_pow2(127, 0xFFFF'FF80'0000'0000u, true), nearest, 0xFF80'0000,
         fl_overflow | fl_inexact},
        {"2^128 - 2^103 toward zero", ext_pow2(127, 0xFFFF'FF80'0000'0000u), toward_zero, 0x7F7F'FFFF, fl_inexact},
        {"2^128 toward zero", ext_pow2(128), toward_zero, 0x7F7F'FFFF, fl_overflow | fl_inexact},
        {"3e38 toward zero", ext_pow2(127, 0xE1B1'E5F9'0F94'5000u), toward_zero, 0x7F61'B1E5, fl_inexact},
        {"smallest subnormal 2^-149", ext_pow2(-149), nearest, 0x0000'0001, 0},
        {"2^-150 ties to zero", ext_pow2(-150), nearest, 0x0000'0000, fl_underflow | fl_inexact},
        {"-2^-150 keeps its sign", ext_pow2(-150, one_sig, true), nearest, 0x8000'0000, fl_underflow | fl_inexact},
        {"just above 2^-150", ext_pow2(-150, one_sig | 1), nearest, 0x0000'0001, fl_underflow | fl_inexact},
        {"3 * 2^-150 ties to even", ext_pow2(-149, 0xC000'0000'0000'0000u), nearest, 0x0000'0002, fl_underflow | fl_inexact},
        // Rounds up to 2^-126 even with an unbounded exponent: not tiny.
        {"2^-126 (1 - 2^-25) rounds to 2^-126", ext_pow2(-127, 0xFFFF'FF80'0000'0000u), nearest, 0x0080'0000, fl_inexact},
        {"2^-126 (1 - 2^-24) is tiny", ext_pow2(-127, 0xFFFF'FF00'0000'0000u), nearest, 0x0080'0000,
         fl_underflow | fl_inexact},
        {"extended denormal", min_denormal, nearest, 0x0000'0000, fl_underflow | fl_inexact},
        {"infinity", minus_inf, nearest, 0xFF80'0000, 0},
        {"quiet NaN payload is cut", quiet_nan(false, 1), nearest, 0x7FC0'0000, 0},
        {"signalling NaN is quieted", ext(true, 0x7FFF, 0x8000'0100'0000'0000u), nearest, 0xFFC0'0001, fl_invalid},
    };
    for (narrowing_case const& c : cases) {
        unsigned flags = 0;
        std::uint32_t const r = ext_to_f32(c.a, c.mode, flags);
        EXPECT_EQ(hex(r), hex(c.expected)) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

TEST(Ext80Edge, StoreToDouble)
{
    narrowing_case const cases[] = {
        {"just below 2^1024 - 2^970", ext_pow2(1023, 0xFFFF'FFFF'FFFF'FBFFu), nearest, 0x7FEF'FFFF'FFFF'FFFFu, fl_inexact},
        {"2^1024 - 2^970 overflows", ext_pow2(1023, 0xFFFF'FFFF'FFFF'FC00u), nearest, 0x7FF0'0000'0000'0000u,
         fl_overflow | fl_inexact},
        {"2^1024 toward zero", ext_pow2(1024), toward_zero, 0x7FEF'FFFF'FFFF'FFFFu, fl_overflow | fl_inexact},
        {"smallest subnormal 2^-1074", ext_pow2(-1074), nearest, 0x1, 0},
        {"2^-1075 ties to zero", ext_pow2(-1075), nearest, 0x0, fl_underflow | fl_inexact},
        {"0.1 in extended", ext_pow2(-4, 0xCCCC'CCCC'CCCC'CCCDu), nearest, 0x3FB9'9999'9999'999Au, fl_inexact},
    };
    for (narrowing_case const& c : cases) {
        unsigned flags = 0;
        std::uint64_t const r = ext_to_f64(c.a, c.mode, flags);
        EXPECT_EQ(hex(r), hex(c.expected)) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

TEST(Ext80Edge, ToInt64Truncating)
{
    // The same bits stand for -2^63, a legitimate result, and for a failed conversion. Only the
    // invalid flag separates the first row from the out-of-range, NaN and infinity rows.
    constexpr std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
    // Must be declared before the table, whose initialisers pass it to ext_from_f32 while the rows
    // are being built.
    unsigned widen_flags = 0;
    struct {
        char const* name;
        ext80 a;
        std::int64_t expected;
        unsigned flags;
    } const cases[] = {
        {"-2^63 exactly", ext_pow2(63, one_sig, true), indefinite, 0},
        {"2^63", ext_pow2(63), indefinite, fl_invalid},
        {"-2^63 - 1", ext_pow2(63, one_sig | 1, true), indefinite, fl_invalid},
        {"2^63 - 1/2", ext_pow2(62, all_ones), 0x7FFF'FFFF'FFFF'FFFF, fl_inexact},
        {"6553.6 from single", ext_from_f32(0x45CC'CCCD, widen_flags), 6553, fl_inexact},
        {"-0.5", ext_from_f32(0xBF00'0000, widen_flags), 0, fl_inexact},
        {"-9.99 from single", ext_from_f32(0xC11F'D70A, widen_flags), -9, fl_inexact},
        {"65536 + 10", ext_from_f32(0x4780'0500, widen_flags), 65546, 0},
        {"denormal", min_denormal, 0, fl_inexact},
        {"-0", minus_zero, 0, 0},
        {"NaN", quiet_nan(false, 0), indefinite, fl_invalid},
        {"-inf", minus_inf, indefinite, fl_invalid},
    };
    // Confirms that the inputs themselves were widened without raising a condition, so the flags
    // checked below come from the integer conversion.
    EXPECT_EQ(widen_flags, 0u);
    for (auto const& c : cases) {
        unsigned flags = 0;
        EXPECT_EQ(ext_to_i64_trunc(c.a, flags), c.expected) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

// Every finite single or double fits in the extended format exactly, so no row expects inexact. A
// subnormal source becomes a normal extended value, 2^-149 for the smallest single, yet still
// reports denormal because the condition describes the operand.
TEST(Ext80Edge, Widening)
{
    struct {
        char const* name;
        std::uint64_t bits;
        // Selects the source format. When true, only the low 32 bits of the field above are
        // converted.
        bool single;
        ext80 expected;
        unsigned flags;
    } const cases[] = {
        {"smallest subnormal single", 0x0000'0001, true, ext_pow2(-149), fl_denormal},
        {"largest single", 0x7F7F'FFFF, true, ext_pow2(127, 0xFFFF'FF00'0000'0000u), 0},
        {"signalling NaN single is quieted", 0x7F80'0001, true, ext(false, 0x7FFF, 0xC000'0100'0000'0000u), fl_invalid},
        {"quiet NaN single", 0xFFC0'0000, true, ext(true, 0x7FFF, 0xC000'0000'0000'0000u), 0},
        {"-0 double", 0x8000'0000'0000'0000u, false, minus_zero, 0},
        {"smallest subnormal double", 0x1, false, ext_pow2(-1074), fl_denormal},
        {"1e-06 double", 0x3EB0'C6F7'A0B5'ED8Du, false, ext_pow2(-20, 0x8637'BD05'AF6C'6800u), 0},
    };
    for (auto const& c : cases) {
        unsigned flags = 0;
        ext80 const r = c.single ? ext_from_f32(static_cast<std::uint32_t>(c.bits), flags) : ext_from_f64(c.bits, flags);
        EXPECT_EQ(hex(r), hex(c.expected)) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

// These conversions take no flags argument: 16 and 64 bit integers fit a 64-bit significand
// exactly. For example 100 is 2^6 * 1.5625, and 0xC8 / 0x80 = 1.5625. The largest unsigned value
// fills all 64 bits at exponent 63.
TEST(Ext80Edge, Integers)
{
    EXPECT_EQ(hex(ext_from_i16(0)), hex(plus_zero));
    EXPECT_EQ(hex(ext_from_i16(-32768)), hex(ext_pow2(15, one_sig, true)));
    EXPECT_EQ(hex(ext_from_i16(100)), hex(ext_pow2(6, 0xC800'0000'0000'0000u)));
    EXPECT_EQ(hex(ext_from_u64(~std::uint64_t{0})), hex(ext_pow2(63, all_ones)));
}

TEST(Ext80Edge, Compare)
{
    struct {
        char const* name;
        ext80 a;
        ext80 b;
        // -1, 0 or 1 for below, equal or above, and 2 when either operand is a NaN and the pair
        // has no order.
        int expected;
        unsigned flags;
    } const cases[] = {
        {"+0 equals -0", plus_zero, minus_zero, 0, 0},
        {"-inf below everything", minus_inf, ext_neg(ext_max_finite), -1, 0},
        {"+inf above everything", plus_inf, ext_max_finite, 1, 0},
        {"denormal above zero", min_denormal, minus_zero, 1, fl_denormal},
        {"negative magnitudes reverse", ext_neg(three), ext_neg(one), -1, 0},
        {"a quiet NaN is unordered and invalid", quiet_nan(false, 0), one, 2, fl_invalid},
        {"a NaN hides a denormal", min_denormal, quiet_nan(true, 0), 2, fl_invalid},
        {"pseudo-denormal equals the smallest normal", ext(false, 0, one_sig), min_normal, 0, fl_denormal},
    };
    for (auto const& c : cases) {
        unsigned flags = 0;
        EXPECT_EQ(ext_compare(c.a, c.b, flags), c.expected) << c.name;
        EXPECT_EQ(flag_names(flags), flag_names(c.flags)) << c.name;
    }
}

// Neither function takes flags, and both must treat a NaN as plain bits: the payload 0x1234
// survives while the sign changes.
TEST(Ext80Edge, NegateAndAbsoluteTouchOnlyTheSign)
{
    ext80 const nan = quiet_nan(true, 0x1234);
    EXPECT_EQ(hex(ext_neg(plus_zero)), hex(minus_zero));
    EXPECT_EQ(hex(ext_neg(nan)), hex(quiet_nan(false, 0x1234)));
    EXPECT_EQ(hex(ext_abs(nan)), hex(quiet_nan(false, 0x1234)));
    EXPECT_EQ(hex(ext_abs(minus_zero)), hex(plus_zero));
    // Also requires ext_abs to be usable in a constant expression.
    static_assert(ext_abs(minus_inf).sign_exp == 0x7FFF);
}

} // namespace
} // namespace conframe::test
