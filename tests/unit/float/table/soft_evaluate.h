#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_SOFT_EVALUATE_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_SOFT_EVALUATE_H

#include "table_row.h"

namespace conframe::test::float_table {

// The frame's software extended arithmetic applied to a row's operands.
outcome soft_evaluate(operation op, value a, value b);

} // namespace conframe::test::float_table

#endif
