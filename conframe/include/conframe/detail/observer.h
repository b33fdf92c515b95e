// What the operand types tell an observer of a run: each value's place in
// the program, each operation, conversion, comparison, test, store and
// switch, and each variable coming into being. The shipped frame's
// observer is empty: its place holds nothing and every call does nothing,
// so the types compute exactly what they would without it. The explain
// build's observer records the run (conframe/detail/explain.h, which only
// that build can include).
#pragma once

#ifdef CONFRAME_EXPLAIN
#include <conframe/detail/explain.h>
#else

#include <cstdint>

namespace conframe::detail::explain {

// No place: nothing is recorded where a value came about.
struct where {
    static constexpr where current() { return {}; }
    constexpr bool in_program() const { return false; }
};
constexpr where either(where, where) { return {}; }

struct value {};
template <class... Bits> constexpr value of_ext(Bits...) { return {}; }
template <class Bits> constexpr value of_double(Bits) { return {}; }
template <class Bits> constexpr value of_single(Bits) { return {}; }
template <class Bits> constexpr value of_int(Bits) { return {}; }
template <class Bits> constexpr value of_char(Bits) { return {}; }

inline constexpr std::int16_t no_variable = -1;

// What a value carries of its place and its variable: nothing.
class place {
public:
    struct declared {};
    struct literal {};
    constexpr place() = default;
    template <class... Facts> constexpr place(Facts...) {}
    constexpr where at() const { return {}; }
    constexpr std::int16_t number() const { return no_variable; }
    template <class... Facts> constexpr void stored(Facts...) const {}
    template <class... Facts> constexpr void tested(Facts...) const {}
    template <class... Facts> constexpr void selected(Facts...) const {}
    template <class... Facts> constexpr void taken(Facts...) const {}
    constexpr void numbered() const {}
};

template <class... Facts> constexpr void operation(Facts...) {}
template <class... Facts> constexpr void conversion(Facts...) {}
template <class... Facts> constexpr void constant(Facts...) {}
template <class... Facts> constexpr void comparison(Facts...) {}
template <class... Facts> constexpr void relation(Facts...) {}
template <class... Facts> constexpr void division_by_zero(Facts...) {}
template <class... Facts> constexpr std::int16_t new_variable(Facts...) { return no_variable; }
template <class... Facts> constexpr void declaration_of(Facts...) {}
template <class... Facts> constexpr void used_as_variable(Facts...) {}
template <class... Facts> constexpr void read_at(Facts...) {}
template <class... Facts> constexpr void write_at(Facts...) {}

} // namespace conframe::detail::explain

#endif
