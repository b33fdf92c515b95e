#include "fake_platform.h"
#include "field_limit.h"
#include "integer_reads.h"
#include "stream/input.h"

#include <conframe.h>

#include <gtest/gtest.h>

#include <string>

using conframe::Char;
using conframe::Int;
using conframe::scan;
using fake::rest_of_input;
using namespace conframe::test_cases;

TEST(ReadInteger, StoresTheLowSixteenBitsOfTheSaturatedThirtyTwoBitValue)
{
    for (auto const& c : integer_reads) {
        if (!c.stored) continue;
        fake::reset(std::string(c.input));
        Int v = 1234;
        EXPECT_EQ(scan("%d", &v), 1) << c.input;
        EXPECT_EQ(v.value(), *c.stored) << c.input;
        EXPECT_EQ(rest_of_input(), c.rest) << c.input;
    }
}

TEST(ReadInteger, AssignsNothingWithoutADigit)
{
    for (auto const& c : integer_reads) {
        if (c.stored) continue;
        fake::reset(std::string(c.input));
        Int v = 1234;
        EXPECT_EQ(scan("%d", &v), count_of(c)) << c.input;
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
    for (auto const& c : integer_field_reads()) {
        fake::reset(c.input + "\n");
        Int v;
        Char next;
        EXPECT_EQ(scan("%d%c", &v, &next), 2) << c.input.size();
        EXPECT_EQ(v.value(), c.stored) << c.input.size();
        EXPECT_EQ(next.value(), c.next) << c.input.size();
    }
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
