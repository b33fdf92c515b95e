#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_X87_EVALUATE_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_X87_EVALUATE_H

#include "table_row.h"

namespace conframe::test::float_table {

// The same operation on the host's x87 unit: freshly initialised, 64-bit
// precision, every exception masked, rounding to nearest except where the
// operation truncates.  Only built for x86-64.
outcome x87_evaluate(operation op, value a, value b);

} // namespace conframe::test::float_table

#endif
