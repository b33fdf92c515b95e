// The software extended arithmetic against results that x86-64 hardware
// delivered for the same operands.  Runs on every processor: on one without
// an 80-bit unit this is the only comparison with hardware there is.

#include "soft_evaluate.h"
#include "table_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace conframe::test::float_table {
// Named in test output by the name the table uses.
void PrintTo(operation op, std::ostream* out) { *out << signature_of(op).name; }

namespace {

class StoredTable : public ::testing::TestWithParam<operation> {};

TEST_P(StoredTable, SoftwareGivesTheHardwareResultAndFlags)
{
    int checked = 0;
    for (std::string const& line : disagreements(GetParam(), soft_evaluate, checked)) {
        ADD_FAILURE() << line;
    }
    // A table cut short or missing an operation must not pass quietly.
    EXPECT_GE(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, StoredTable,
                         ::testing::Values(operation::add, operation::sub, operation::mul, operation::div,
                                           operation::sqrt, operation::compare, operation::from_f32,
                                           operation::from_f64, operation::to_f32, operation::to_f32_toward_zero,
                                           operation::to_f64, operation::to_f64_toward_zero,
                                           operation::to_i64_trunc),
                         [](auto const& info) { return std::string(signature_of(info.param).name); });

// The text form is what the table is kept in; a row must survive it intact.
TEST(StoredTableText, EveryRowReadsBackAsWritten)
{
    for (numbered_row const& n : stored_table()) {
        auto const again = parse_row(format_row(n.r));
        ASSERT_TRUE(again.has_value()) << "line " << n.line;
        EXPECT_EQ(again->op, n.r.op) << "line " << n.line;
        EXPECT_EQ(again->a, n.r.a) << "line " << n.line;
        EXPECT_EQ(again->b, n.r.b) << "line " << n.line;
        EXPECT_EQ(again->expected, n.r.expected) << "line " << n.line;
    }
}

TEST(StoredTableText, MalformedRowsAreRejected)
{
    for (char const* line : {"add 3FFF:8000000000000000 -", "mul 3FFF:80000000 3FFF:8000000000000000 3FFF:8000000000000000 -",
                             "to_f32 3FFF:8000000000000000 3F800000 X", "to_f32 3FFF:8000000000000000 3F800000 PP",
                             "frobnicate 00000000 00000000 -", "compare 3FFF:8000000000000000 3FFF:8000000000000000 ne -"}) {
        EXPECT_THROW(parse_row(line), std::invalid_argument) << line;
    }
    EXPECT_FALSE(parse_row("# a comment").has_value());
    EXPECT_FALSE(parse_row("   ").has_value());
}

} // namespace
} // namespace conframe::test::float_table
