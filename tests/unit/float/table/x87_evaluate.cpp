/*
 * Turns a table operation into one call on the x87 wrappers, with operands unpacked by as_ext or
 * taken from the raw bits, and repacks the typed result and its flags as a table outcome.
 */
#include "x87_evaluate.h"

#include "x87.h"

#ifndef CONFRAME_TEST_HAVE_X87
#error "the x87 evaluation needs an x86-64 host"
#endif

#include <cstdlib>

namespace conframe::test::float_table {

namespace {

outcome of(x87::outcome<detail::ext80> r) { return outcome{of_ext(r.value), r.flags}; }

// The cast gives each non-extended result one 64-bit form: a 32-bit encoding is zero-extended,
// while an ordering of -1 is sign-extended to sixteen F digits.
template <class Bits>
outcome of_bits(x87::outcome<Bits> r)
{
    return outcome{value{static_cast<std::uint64_t>(r.value), 0}, r.flags};
}

} // namespace

outcome x87_evaluate(operation op, value a, value b)
{
    switch (op) {
    case operation::add:
        return of(x87::add(as_ext(a), as_ext(b)));
    case operation::sub:
        return of(x87::sub(as_ext(a), as_ext(b)));
    case operation::mul:
        return of(x87::mul(as_ext(a), as_ext(b)));
    case operation::div:
        return of(x87::div(as_ext(a), as_ext(b)));
    case operation::sqrt:
        return of(x87::sqrt(as_ext(a)));
    case operation::compare:
        return of_bits(x87::compare(as_ext(a), as_ext(b)));
    case operation::from_f32:
        return of(x87::from_f32(static_cast<std::uint32_t>(a.bits)));
    case operation::from_f64:
        return of(x87::from_f64(a.bits));
    case operation::to_f32:
        return of_bits(x87::to_f32(as_ext(a), false));
    case operation::to_f32_toward_zero:
        return of_bits(x87::to_f32(as_ext(a), true));
    case operation::to_f64:
        return of_bits(x87::to_f64(as_ext(a), false));
    case operation::to_f64_toward_zero:
        return of_bits(x87::to_f64(as_ext(a), true));
    case operation::to_i64_trunc:
        return of_bits(x87::to_i64_trunc(as_ext(a)));
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here.
    std::abort();
}

} // namespace conframe::test::float_table
