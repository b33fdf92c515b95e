// The events of the types' operations (conframe/detail/explain.h). The
// frame's own work for an operation has no place in the program and is
// left out.
#include "explain/trace.h"

#include <conframe/detail/explain.h>

#include <initializer_list>
#include <string_view>

namespace conframe::detail::explain {

namespace {

// Writes the values in the order given, with a comma ahead of each one but the first, so {a, b}
// becomes one array with a single comma.
void operands(std::initializer_list<value> values)
{
    trace::key("operands");
    trace::raw('[');
    for (const value* v = values.begin(); v != values.end(); ++v) {
        if (v != values.begin()) trace::raw(',');
        trace::value_of(*v);
    }
    trace::raw(']');
}

// Leaves the key out altogether when the value stored into has no number.
void variable(std::int16_t var)
{
    if (var == no_variable) return;
    trace::key("var");
    trace::number(var);
}

void operation_event(where at, const char* op, std::initializer_list<value> values, value result, unsigned flags,
                     std::int16_t var = no_variable)
{
    // Tested before the event is begun, so an operation without a place leaves no half-written
    // event.
    if (!at.in_program()) return;
    trace::begin(at, op);
    variable(var);
    operands(values);
    trace::key("result");
    trace::value_of(result);
    trace::conditions(flags);
    trace::end();
}

// Leaves the event open so that the caller can add keys: `test` adds its outcome, `selection`
// nothing. The caller checks the place first and must call `trace::end` afterwards.
void one_value(where at, const char* op, value v)
{
    trace::begin(at, op);
    trace::key("value");
    trace::value_of(v);
}

} // namespace

void operation(where at, const char* op, value a, value result, unsigned flags)
{
    operation_event(at, op, {a}, result, flags);
}

void operation(where at, const char* op, value a, value b, value result, unsigned flags)
{
    operation_event(at, op, {a, b}, result, flags);
}

void conversion(where at, const char* op, value from, value to, unsigned flags, std::int16_t var)
{
    operation_event(at, op, {from}, to, flags, var);
}

// Shares the "widen" name with conversions recorded through `conversion`; the extra "constant" key
// tells the two apart.
void constant(where at, value from, value to, unsigned flags)
{
    if (!at.in_program()) return;
    trace::begin(at, "widen");
    trace::key("constant");
    trace::boolean(true);
    operands({from});
    trace::key("result");
    trace::value_of(to);
    trace::conditions(flags);
    trace::end();
}

void comparison(where at, const char* relation, value a, value b, bool outcome, unsigned flags)
{
    if (!at.in_program()) return;
    trace::begin(at, "compare");
    trace::key("relation");
    trace::text(relation);
    operands({a, b});
    trace::key("outcome");
    trace::boolean(outcome);
    trace::conditions(flags);
    trace::end();
}

namespace {
// The relation that the `comparison` without a name reports. It stays in force until `relation`
// replaces it, and only the pointer is kept, so the text must outlive its use.
const char* asked = "==";

bool holds(std::string_view relation, int order)
{
    // Order 2 means unordered, as with a NaN, and no relation holds, not even "!=". Without this
    // test, 2 would pass both "!=" and ">=".
    if (order == 2) return false;
    if (relation == "==") return order == 0;
    if (relation == "!=") return order != 0;
    if (relation == "<") return order == -1;
    if (relation == ">") return order == 1;
    if (relation == "<=") return order <= 0;
    return order >= 0;
}
} // namespace

void relation(const char* name) { asked = name; }

// Works out the outcome from the order and the relation last set, so `relation` has to be called
// first. With "<=" set, order -1 gives true and order 1 false.
void comparison(where at, value a, value b, int order, unsigned flags)
{
    comparison(at, asked, a, b, holds(asked, order), flags);
}

void test(where at, value v, bool outcome)
{
    if (!at.in_program()) return;
    one_value(at, "test", v);
    trace::key("outcome");
    trace::boolean(outcome);
    trace::end();
}

// Callers record this before raising the fault, so the division that ends the run still appears,
// with a null result in place of a quotient or remainder.
void division_by_zero(where at, const char* op, value a, value b)
{
    if (!at.in_program()) return;
    trace::begin(at, op);
    operands({a, b});
    trace::key("result");
    trace::null();
    trace::key("fault");
    trace::text("divide by zero");
    trace::end();
}

void assignment(where at, value v, std::int16_t var)
{
    if (!at.in_program()) return;
    trace::begin(at, "assign");
    variable(var);
    trace::key("value");
    trace::value_of(v);
    trace::end();
}

void selection(where at, value v)
{
    if (!at.in_program()) return;
    one_value(at, "switch", v);
    trace::end();
}

} // namespace conframe::detail::explain
