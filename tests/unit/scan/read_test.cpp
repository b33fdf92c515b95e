#include "fake_platform.h"
#include "stream/input.h"

#include <conframe.h>

#include <gtest/gtest.h>

#include <string>

using conframe::Char;
using conframe::Int;
using conframe::scan;
using fake::rest_of_input;

TEST(ReadInteger, StoresTheLowSixteenBitsOfTheSaturatedThirtyTwoBitValue)
{
    struct { const char* input; int stored; const char* rest; } cases[] = {
        {"+7", 7, ""}, {"007", 7, ""}, {"0x1A", 0, "x1A"}, {"12.7", 12, ".7"},
        {"32767", 32767, ""}, {"32768", -32768, ""}, {"65535", -1, ""}, {"65536", 0, ""},
        {"100000", -31072, ""}, {"2147483648", 0, ""}, {"4294967295", -1, ""},
        {"4294967296", -1, ""}, {"42949672951234", -1, "234"}, {"99999999999", -1, "9"},
        {"-4294967296", 0, ""}, {"-99999999999", 0, "9"}, {"-32769", 32767, ""},
        {"-1", -1, ""}, {"  \t\n\v\f 5x", 5, "x"},
    };
    for (auto c : cases) {
        fake::reset(c.input);
        Int v = 1234;
        EXPECT_EQ(scan("%d", &v), 1) << c.input;
        EXPECT_EQ(v.value(), c.stored) << c.input;
        EXPECT_EQ(rest_of_input(), c.rest) << c.input;
    }
}

TEST(ReadInteger, AssignsNothingWithoutADigit)
{
    struct { const char* input; int result; const char* rest; } cases[] = {
        {"-", -1, ""}, {"+", -1, ""}, {"-x", 0, "x"}, {"abc", 0, "abc"}, {"", -1, ""}, {"   \n\n", -1, ""},
        {"\x80" "1", 0, "\x80" "1"},
    };
    for (auto c : cases) {
        fake::reset(c.input);
        Int v = 1234;
        EXPECT_EQ(scan("%d", &v), c.result) << c.input;
        EXPECT_EQ(v.value(), 1234) << c.input;
        EXPECT_EQ(rest_of_input(), c.rest) << c.input;
    }
}

TEST(ReadFormatted, CommasFollowTheirNumberDirectlyAndBlanksMayFollowThem)
{
    struct { const char* input; int assigned; } cases[] = {
        {"1,2,3", 3}, {"1, 2, 3", 3}, {"1,\n2,\n\n  3\n", 3}, {"1 ,2,3", 1}, {"1;2;3", 1},
        {"1,2", 2}, {"1,2,", 2}, {",2,3", 0},
    };
    for (auto c : cases) {
        fake::reset(c.input);
        Int a, b, x;
        EXPECT_EQ(scan("%d,%d,%d", &a, &b, &x), c.assigned) << c.input;
    }
}

TEST(ReadInteger, AFieldEndsAfter32767CharactersWithoutReadingFurther)
{
    fake::reset("-" + std::string(32766, '0') + "75");
    Int v;
    Char next;
    EXPECT_EQ(scan("%d%c", &v, &next), 2);
    EXPECT_EQ(v.value(), 0);
    EXPECT_EQ(next.value(), '7');
}

TEST(ReadCharacter, TakesWhateverComesAndGives255AtTheEnd)
{
    struct { std::string input; int stored; int result; } cases[] = {
        {" x", ' ', 1}, {"\n", '\n', 1}, {"\r\nA", '\n', 1}, {std::string(1, '\0'), 0, 1},
        {"\xe9", -23, 1}, {"", -1, -1}, {"\x1a" "A", -1, -1},
    };
    for (auto c : cases) {
        fake::reset(c.input);
        Char ch = 'q';
        EXPECT_EQ(scan("%c", &ch), c.result);
        EXPECT_EQ(ch.value(), c.stored);
    }
}

TEST(ReadFormatted, PushBackIsSeenByTheNextDirective)
{
    fake::reset("12x,3");
    Int a, b;
    Char c;
    EXPECT_EQ(scan("%d%c,%d", &a, &c, &b), 3);
    EXPECT_EQ(c.value(), 'x');
    EXPECT_EQ(b.value(), 3);
}
