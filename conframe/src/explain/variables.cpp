// The events of the program's variables coming into being, each with its
// number, in order.
#include "explain/variables.h"

#include "explain/trace.h"

#include <conframe/detail/explain.h>

#include <cstddef>

namespace conframe::detail::explain {

namespace {

std::int16_t next_number = 0;

// Integers made from literals and not yet told apart. A declarator list
// (`Int a = 100, x = 10`) and an expression's literals are all there are
// at once; more than this many means no operation took them, and the
// oldest are declarations.
struct pending_integer {
    const void* object = nullptr;
    std::int16_t* number = nullptr;
    where at;
    value v;
};
constexpr std::size_t most_pending = 32;
constinit pending_integer pending[most_pending];
std::size_t pending_count = 0;
bool settling = false;

void declare_event(std::int16_t var, where at, value v, bool initialised)
{
    trace::begin(at, "declare");
    trace::key("var");
    trace::number(var);
    trace::key("value");
    trace::value_of(v);
    trace::key("initialiser");
    trace::boolean(initialised);
    trace::end();
}

void remove(std::size_t i)
{
    for (; i + 1 < pending_count; ++i) pending[i] = pending[i + 1];
    --pending_count;
}

void declare(std::size_t i)
{
    const pending_integer p = pending[i];
    remove(i);
    *p.number = next_number++;
    declare_event(*p.number, p.at, p.v, true);
}

} // namespace

// A literal on another line than the event's is no operand of it, nor of
// anything still to come: the statement that made it is over. One on the
// same line may still be an operand the operation has not yet taken.
void settle_declarations(where at)
{
    if (settling) return;
    settling = true;
    for (std::size_t i = 0; i < pending_count;) {
        if (pending[i].at.line != at.line)
            declare(i);
        else
            ++i;
    }
    settling = false;
}

void settle_declarations()
{
    if (settling) return;
    settling = true;
    while (pending_count > 0) declare(0);
    settling = false;
}

void used_as_variable(const void* object)
{
    std::size_t i = 0;
    while (i < pending_count && pending[i].object != object) ++i;
    if (i == pending_count || settling) return;
    settling = true;
    for (std::size_t older = 0; older <= i; ++older) declare(0);
    settling = false;
}

std::int16_t new_variable()
{
    settle_declarations();
    return next_number++;
}

void declaration_of(std::int16_t var, where at, value v)
{
    settle_declarations();
    settling = true;
    declare_event(var, at, v, true);
    settling = false;
}

std::int16_t declaration(where at, value v, bool initialised)
{
    if (!at.in_program()) return no_variable;
    const std::int16_t var = new_variable();
    settling = true;
    declare_event(var, at, v, initialised);
    settling = false;
    return var;
}

void declaration_pending(const void* object, std::int16_t* number, where at, value v)
{
    if (pending_count == most_pending) {
        settling = true;
        declare(0);
        settling = false;
    }
    pending[pending_count++] = {object, number, at, v};
}

void consumed(const void* object)
{
    for (std::size_t i = 0; i < pending_count; ++i) {
        if (pending[i].object != object) continue;
        *pending[i].number = no_variable;
        remove(i);
        return;
    }
}

void gone(const void* object)
{
    for (std::size_t i = 0; i < pending_count; ++i) {
        if (pending[i].object == object) {
            remove(i);
            return;
        }
    }
}

} // namespace conframe::detail::explain
