#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_OPERAND_CHOICE_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_OPERAND_CHOICE_H

#include "table_row.h"

#include <vector>

namespace conframe::test::float_table {

struct operand_pair {
    value a;
    value b;
};

// The operands the table holds for `op`: the special encodings against one
// another, then values drawn from a fixed seed where the operation is
// hardest to get right (alignment and cancellation, ties, the edges of the
// exponent range and of the narrower formats).
std::vector<operand_pair> choose_operands(operation op);

} // namespace conframe::test::float_table

#endif
