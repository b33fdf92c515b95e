// Writes the table of extended-arithmetic results to standard output, each
// result taken from the host's x87 unit.  The operands come from a fixed seed,
// so a rerun on any x86-64 machine writes the same file:
//   generate_float_table > tests/unit/float/table/x87_results.txt

#include "operand_choice.h"
#include "table_row.h"
#include "x87_evaluate.h"

#include <iostream>

namespace {

using namespace conframe::test::float_table;

void write_header(std::ostream& out)
{
    out << "# Results of the extended operations on x86-64 x87 hardware: 64-bit precision,\n"
           "# every exception masked, rounding to nearest (the _rz stores and the integer\n"
           "# conversion truncate).  Written by generate_float_table; do not edit by hand.\n"
           "# operation    operand(s)    result    flags (I D Z O U P, '-' none)\n";
}

} // namespace

int main()
{
    write_header(std::cout);
    for (signature const& s : signatures()) {
        for (operand_pair const& operands : choose_operands(s.op)) {
            row const r{s.op, operands.a, operands.b, x87_evaluate(s.op, operands.a, operands.b)};
            std::cout << format_row(r) << '\n';
        }
    }
    return std::cout.good() ? 0 : 1;
}
