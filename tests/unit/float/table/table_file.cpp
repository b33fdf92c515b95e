/*
 * Loads the stored table on first use and runs an evaluator over the rows of one operation. Lines
 * go through parse_row, the rows stay in one shared vector, and disagreements compares the
 * expected outcome of each matching row with the evaluator's.
 */
#include "table_file.h"

#include <fstream>
#include <stdexcept>

#ifndef CONFRAME_FLOAT_TABLE_FILE
#error "CONFRAME_FLOAT_TABLE_FILE names the stored table"
#endif

namespace conframe::test::float_table {

namespace {

std::vector<numbered_row> read_table(char const* path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(std::string("cannot open the table ") + path);
    }
    std::vector<numbered_row> rows;
    std::string line;
    // Comment and blank lines count too, so the number kept with a row is its line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            if (auto const r = parse_row(line)) {
                rows.push_back({number, *r});
            }
        } catch (std::invalid_argument const& e) {
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return rows;
}

} // namespace

std::vector<numbered_row> const& stored_table()
{
    // If reading throws, the static stays uninitialised and the next call reads the file again.
    static std::vector<numbered_row> const rows = read_table(CONFRAME_FLOAT_TABLE_FILE);
    return rows;
}

std::vector<std::string> disagreements(operation op, outcome (*evaluate)(operation, value, value), int& checked,
                                       std::size_t limit)
{
    std::vector<std::string> found;
    checked = 0;
    for (numbered_row const& n : stored_table()) {
        if (n.r.op != op) {
            continue;
        }
        ++checked;
        outcome const got = evaluate(op, n.r.a, n.r.b);
        // The limit caps the text alone; rows past it are still evaluated and counted.
        if (got != n.r.expected && found.size() < limit) {
            found.push_back("line " + std::to_string(n.line) + ": " + format_row(n.r) + "  got "
                            + format_outcome(op, got));
        }
    }
    return found;
}

} // namespace conframe::test::float_table
