/*
 * Runs one table operation through the software extended arithmetic and packs the result the way
 * the table stores it. Operands are unpacked with as_ext or read straight from their bits, one
 * arithmetic call does the work, and its result goes back as an outcome together with the flags
 * word given to that call.
 */
#include "soft_evaluate.h"

namespace conframe::test::float_table {

namespace {

using namespace conframe::detail;

// An order of -1 becomes 64 one bits, the same pattern parse_value stores for lt, so the two
// outcomes compare equal.
value of_order(int order) { return value{static_cast<std::uint64_t>(static_cast<std::int64_t>(order)), 0}; }

} // namespace

outcome soft_evaluate(operation op, value a, value b)
{
    // Zero on every call, so flags from one row cannot carry into the next.
    unsigned flags = 0;
    value result;
    switch (op) {
    case operation::add:
        result = of_ext(ext_add(as_ext(a), as_ext(b), flags));
        break;
    case operation::sub:
        result = of_ext(ext_sub(as_ext(a), as_ext(b), flags));
        break;
    case operation::mul:
        result = of_ext(ext_mul(as_ext(a), as_ext(b), flags));
        break;
    case operation::div:
        result = of_ext(ext_div(as_ext(a), as_ext(b), flags));
        break;
    case operation::sqrt:
        result = of_ext(ext_sqrt(as_ext(a), flags));
        break;
    case operation::compare:
        result = of_order(ext_compare(as_ext(a), as_ext(b), flags));
        break;
    case operation::from_f32:
        result = of_ext(ext_from_f32(static_cast<std::uint32_t>(a.bits), flags));
        break;
    case operation::from_f64:
        result = of_ext(ext_from_f64(a.bits, flags));
        break;
    case operation::to_f32:
        result = value{ext_to_f32(as_ext(a), rounding::nearest_even, flags), 0};
        break;
    case operation::to_f32_toward_zero:
        result = value{ext_to_f32(as_ext(a), rounding::toward_zero, flags), 0};
        break;
    case operation::to_f64:
        result = value{ext_to_f64(as_ext(a), rounding::nearest_even, flags), 0};
        break;
    case operation::to_f64_toward_zero:
        result = value{ext_to_f64(as_ext(a), rounding::toward_zero, flags), 0};
        break;
    case operation::to_i64_trunc:
        result = value{static_cast<std::uint64_t>(ext_to_i64_trunc(as_ext(a), flags)), 0};
        break;
    }
    return outcome{result, flags};
}

} // namespace conframe::test::float_table
