#include "fake_platform.h"
#include "process/process.h"

#include <conframe.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using conframe::Int;
using conframe::print;
using strings = std::vector<std::string>;

TEST(Ends, TheImmediateEndLosesBufferedOutput)
{
    auto& host = fake::reset();
    EXPECT_EQ(fake::ends_with([] {
        print("The equation");
        conframe::detail::_exit(1);
    }), 1);
    EXPECT_TRUE(host.writes[1].empty());
}

TEST(Ends, TheFloatingPointFaultStopNamesTheFirstConditionAndLosesBufferedOutput)
{
    using namespace conframe::detail;
    struct { unsigned flags; const char* text; } cases[] = {
        {fl_invalid | fl_divzero | fl_overflow, "Domain"},
        {fl_divzero | fl_overflow | fl_inexact, "Divide by 0"},
        {fl_overflow | fl_inexact, "Overflow"},
    };
    for (auto c : cases) {
        auto& host = fake::reset();
        EXPECT_EQ(fake::ends_with([&] {
            print("The equation");
            floating_point_fault(c.flags);
        }), 1);
        EXPECT_TRUE(host.writes[1].empty());
        EXPECT_EQ(host.all(2), std::string("Floating point error: ") + c.text + ".\r\n");
    }
}

TEST(Ends, AbortWritesItsMessageInOneWriteToHandleTwo)
{
    auto& host = fake::reset();
    EXPECT_EQ(fake::ends_with([] { conframe::detail::abort(); }), 3);
    EXPECT_EQ(host.writes[2], (strings{"Abnormal program termination\r\n"}));
}

TEST(Ends, AnIntegerDivisionByZeroAbortsInsteadOfBeingUndefined)
{
    auto& host = fake::reset();
    Int zero = 0;
    EXPECT_EQ(fake::ends_with([&] { print("%d", Int(7) / zero); }), 3);
    EXPECT_EQ(fake::ends_with([&] { print("%d", Int(7) % zero); }), 3);
    EXPECT_EQ(host.writes[2].size(), 2u);
}
