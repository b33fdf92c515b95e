#include "fake_platform.h"
#include "stream/output.h"

#include <conframe.h>

#include <gtest/gtest.h>

#include <string>

using conframe::Char;
using conframe::Int;
using conframe::print;

TEST(WriteFormatted, ConvertsIntegersCharactersAndTextAndCountsWhatItFormatted)
{
    struct { int value; const char* text; } integers[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}, {-100, "-100"},
    };
    for (auto c : integers) {
        auto& host = fake::reset();
        EXPECT_EQ(print("%d", Int(c.value)), static_cast<int>(std::string(c.text).size()));
        conframe::detail::output::write_out();
        EXPECT_EQ(host.all(1), c.text);
    }
    auto& host = fake::reset();
    EXPECT_EQ(print("x=%d,%c%c%c\n", Int(5), Char('A'), Int(-1), Int(0)), 8);
    conframe::detail::output::write_out();
    EXPECT_EQ(host.all(1), std::string("x=5,A\xff\0\r\n", 9));
}

TEST(WriteFormatted, APercentSignIsWrittenOnceForEachPairWithValuesOrWithout)
{
    auto& host = fake::reset();
    EXPECT_EQ(print("100%%\n"), 5);
    EXPECT_EQ(print("%d%%%%", Int(5)), 3);
    EXPECT_EQ(print("%%"), 1);
    conframe::detail::output::write_out();
    EXPECT_EQ(host.all(1), "100%\r\n5%%%");
}
