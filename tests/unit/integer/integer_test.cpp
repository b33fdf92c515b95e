#include <conframe.h>

#include <gtest/gtest.h>

using conframe::Char;
using conframe::Int;

TEST(IntegerModel, WrapsOnEveryOperationInsideAnExpression)
{
    Int max = 32767, min = -32768;
    EXPECT_EQ((max + 1).value(), -32768);
    EXPECT_EQ((min - 1).value(), 32767);
    EXPECT_EQ((max + 1 - 1).value(), 32767);
    EXPECT_EQ((Int(300) * 300).value(), static_cast<std::int16_t>(90000 - 65536 * 1));
    EXPECT_EQ((-min).value(), -32768);
    EXPECT_EQ((min / -1).value(), -32768);
}

TEST(IntegerModel, DivisionTruncatesTowardZeroAndTheRemainderTakesTheDividendsSign)
{
    struct { int a, b, quotient, remainder; } cases[] = {
        {-7, 2, -3, -1}, {-7, 4, -1, -3}, {7, -4, -1, 3}, {-100, 400, 0, -100}, {-400, 400, -1, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ((Int(c.a) / c.b).value(), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ((Int(c.a) % c.b).value(), c.remainder) << c.a << "%" << c.b;
    }
}

TEST(IntegerModel, ComparisonsAndLogicYieldOneOrZero)
{
    Int two = 2, three = 3;
    EXPECT_EQ((two < three).value(), 1);
    EXPECT_EQ((two > three).value(), 0);
    EXPECT_EQ((two == 2).value(), 1);
    EXPECT_EQ((!two).value(), 0);
    EXPECT_EQ((!Int(0)).value(), 1);
    Int both = (two < three && three > two);
    EXPECT_EQ(both.value(), 1);
    Int either = (two > three || three < two);
    EXPECT_EQ(either.value(), 0);
}

TEST(CharacterModel, WidensWithItsSignAndStoresTheLowEightBits)
{
    Char high = Char::from_byte(200);
    EXPECT_EQ(Int(high).value(), -56);
    EXPECT_EQ((high < 'A').value(), 1);
    Char c;
    c = Int(321);
    EXPECT_EQ(c.value(), 65);
    c = Char('Z') + 32;
    EXPECT_EQ(c.value(), 'z');
}

// Host integers do not mix in: these must not compile.
static_assert(!std::is_convertible_v<Int, int>);
static_assert(!std::is_convertible_v<Int, long>);
static_assert(!std::is_convertible_v<long, Int>);
static_assert(!std::is_convertible_v<double, Int>);
static_assert(!std::is_convertible_v<Char, char>);
static_assert(!std::is_convertible_v<conframe::Single, float>);
static_assert(!std::is_convertible_v<conframe::Ext, double>);
static_assert(!std::is_convertible_v<float, conframe::Single>);
