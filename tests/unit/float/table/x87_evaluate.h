#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_X87_EVALUATE_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_X87_EVALUATE_H

#include "table_row.h"

namespace conframe::test::float_table {

// A row's operation on the host's x87 unit, in the table's terms.  Only
// built for x86-64.
outcome x87_evaluate(operation op, value a, value b);

} // namespace conframe::test::float_table

#endif
