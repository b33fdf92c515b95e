#ifndef CONFRAME_TESTS_UNIT_FLOAT_TABLE_TABLE_ROW_H
#define CONFRAME_TESTS_UNIT_FLOAT_TABLE_TABLE_ROW_H

// One line of the stored table of extended-arithmetic results: an operation,
// its operands, the result the x86-64 hardware delivered with every exception
// masked, and the exception flags it raised.
//
// Text form, fields separated by blanks:
//   <operation> <operand> [<operand>] <result> <flags>
// An extended value is written SSSS:MMMMMMMMMMMMMMMM (sign and biased
// exponent, then the significand with its explicit integer bit); single and
// double values by their 8 or 16 hexadecimal bits; a 64-bit integer by its
// two's-complement bits; an ordering as lt, eq, gt or un.  Flags are the
// letters I D Z O U P (invalid, denormal, divide by zero, overflow, underflow,
// inexact), or '-' for none.  '#' starts a comment line.

#include <conframe/detail/ext80.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace conframe::test::float_table {

enum class kind { ext, f32, f64, i64, order };

enum class operation {
    add,
    sub,
    mul,
    div,
    sqrt,
    compare,
    from_f32,
    from_f64,
    to_f32,
    to_f32_toward_zero,
    to_f64,
    to_f64_toward_zero,
    to_i64_trunc,
};

struct signature {
    operation op;
    std::string_view name;
    int operands;
    kind operand;
    kind result;
};

std::span<signature const> signatures();
signature const& signature_of(operation op);

// A value of any kind: `high` is the sign and exponent of an extended value
// and zero otherwise; `bits` holds the significand or the whole encoding.  An
// ordering is -1, 0, +1 or 2 (unordered) as ext_compare gives it.
struct value {
    std::uint64_t bits = 0;
    std::uint16_t high = 0;
    friend bool operator==(value const&, value const&) = default;
};

value of_ext(detail::ext80 x);
detail::ext80 as_ext(value v);

struct outcome {
    value result;
    unsigned flags = 0;
    friend bool operator==(outcome const&, outcome const&) = default;
};

struct row {
    operation op = operation::add;
    value a;
    value b;
    outcome expected;
};

std::string format_value(kind k, value v);
std::string format_flags(unsigned flags);
std::string format_row(row const& r);
std::string format_outcome(operation op, outcome const& o);

// Empty for a blank or comment line; throws std::invalid_argument for a line
// that is neither a comment nor a well-formed row.
std::optional<row> parse_row(std::string_view line);

} // namespace conframe::test::float_table

#endif
