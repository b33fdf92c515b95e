#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_TABLE_FILE_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_TABLE_FILE_H

#include "table_row.h"

#include <string>
#include <vector>

namespace conframe::test::float_table {

struct numbered_row {
    int line;
    row r;
};

// The rows of the stored table, read once.  Throws when the file is missing
// or holds a malformed line, so a damaged table fails loudly.
std::vector<numbered_row> const& stored_table();

// Checks every stored row of `op` with `evaluate`; returns one line of text
// per disagreement (at most `limit`) and counts the rows checked.
std::vector<std::string> disagreements(operation op, outcome (*evaluate)(operation, value, value), int& checked,
                                       std::size_t limit = 20);

} // namespace conframe::test::float_table

#endif
