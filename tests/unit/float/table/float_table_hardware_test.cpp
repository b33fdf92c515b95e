// On x86-64: the stored table still says what this machine's x87 unit does,
// so a hand edit or a wrong generator cannot make the table agree with the
// software for the wrong reason.

#include "table_file.h"
#include "x87_evaluate.h"

#include <gtest/gtest.h>

namespace conframe::test::float_table {
namespace {

TEST(StoredTableOnHardware, EveryRowIsWhatTheX87UnitGives)
{
    for (signature const& s : signatures()) {
        int checked = 0;
        for (std::string const& line : disagreements(s.op, x87_evaluate, checked)) {
            ADD_FAILURE() << line;
        }
        EXPECT_GT(checked, 0) << s.name;
    }
}

// The operand order of the non-commutative operations, pinned on values
// whose results cannot be confused.
TEST(StoredTableOnHardware, OperandsMeetInTheirOrder)
{
    value const three{0xC000'0000'0000'0000u, 0x4000};
    value const one{0x8000'0000'0000'0000u, 0x3FFF};
    value const two{0x8000'0000'0000'0000u, 0x4000};
    value const third{0xAAAA'AAAA'AAAA'AAABu, 0x3FFD};
    EXPECT_EQ(x87_evaluate(operation::sub, three, one), (outcome{two, 0}));
    EXPECT_EQ(x87_evaluate(operation::div, one, three), (outcome{third, 0x20}));
    EXPECT_EQ(x87_evaluate(operation::compare, one, three).result.bits, static_cast<std::uint64_t>(-1));
}

} // namespace
} // namespace conframe::test::float_table
