// `Int` and `Char` as the explain build defines them: the same model as
// conframe/integer.h, each value carrying the place in the program where it
// came about, and each operation, comparison, test, store and switch
// recorded there. Included by conframe/integer.h alone.
#pragma once

#include <conframe/detail/explain.h>
#include <conframe/detail/fault.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace conframe {

class Char;
class Ext;

class Int {
    using where = detail::explain::where;

public:
    // A variable declared without a value: 0, as the console gives it.
    constexpr Int(where at = where::current())
    {
        if (!std::is_constant_evaluated()) id_ = detail::explain::declaration(at, detail::explain::of_int(0), false);
    }
    // Only `int` literals and truth values convert; wider or floating values must not.
    template <std::same_as<int> T> constexpr Int(T v, where at = where::current()) : v_(wrap(v)), at_(at)
    {
        pend();
    }
    template <std::same_as<bool> T> constexpr Int(T truth, where at = where::current()) : v_(truth ? 1 : 0), at_(at)
    {
        pend();
    }
    template <std::same_as<char> T>
    constexpr Int(T c, where at = where::current()) : v_(static_cast<signed char>(c)), at_(at)
    {
        pend();
    }
    // A character widens with its sign (defined with `Char`).
    Int(const Char& c, where at = where::current());
    // Truncation toward zero to a 64-bit integer, of which an `Int` keeps
    // the low 16 bits (defined with `Ext`).
    explicit Int(const Ext& e);

    // A copy takes the place where the program uses the value.
    constexpr Int(const Int& other, where at = where::current()) : v_(other.v_), at_(at)
    {
        if (!std::is_constant_evaluated() && other.id_ == pending) detail::explain::used_as_variable(&other);
    }
    Int& operator=(Int other)
    {
        detail::explain::consumed(&other);
        if (id_ == pending) detail::explain::used_as_variable(this);
        v_ = other.v_;
        detail::explain::assignment(other.at_, detail::explain::of_int(v_), id_);
        return *this;
    }
    constexpr ~Int()
    {
        if (!std::is_constant_evaluated() && id_ == pending) detail::explain::gone(this);
    }

    // The low 16 bits of a wider value, as the machine keeps them.
    static constexpr Int low_bits(std::int64_t v, where at = {}) { return Int(wrap(v), at, raw_tag{}); }

    // What a switch selects by.
    std::int16_t value(where at = where::current()) const
    {
        detail::explain::consumed(this);
        detail::explain::selection(at, detail::explain::of_int(v_));
        return v_;
    }
    constexpr std::int16_t held() const { return v_; }
    constexpr where origin() const { return at_; }
    // The variable's number, or no_variable.
    constexpr std::int16_t variable() const { return id_ < 0 ? detail::explain::no_variable : id_; }

    // The test of a condition.
    constexpr explicit operator bool() const
    {
        if (!std::is_constant_evaluated()) {
            detail::explain::consumed(this);
            detail::explain::test(at_, detail::explain::of_int(v_), v_ != 0);
        }
        return v_ != 0;
    }

private:
    struct raw_tag {};
    constexpr Int(std::int16_t v, where at, raw_tag) : v_(v), at_(at) {}
    static constexpr std::int16_t wrap(std::int64_t v)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu));
    }
    // Made from a literal: a variable or an operand, told apart by its first use.
    static constexpr std::int16_t pending = -2;
    constexpr void pend()
    {
        if (std::is_constant_evaluated() || !at_.in_program()) return;
        id_ = pending;
        detail::explain::declaration_pending(this, &id_, at_, detail::explain::of_int(v_));
    }

    std::int16_t v_ = 0;
    where at_;
    std::int16_t id_ = detail::explain::no_variable;
};

// A character of the console's 8-bit code page; codes 128 to 255 are negative.
class Char {
    using where = detail::explain::where;

public:
    // A variable declared without a value: 0, as the console gives it.
    Char(where at = where::current()) : id_(detail::explain::declaration(at, detail::explain::of_char(0), false)) {}
    template <std::same_as<char> T>
    Char(T c, where at = where::current())
        : v_(static_cast<std::int8_t>(c)),
          id_(detail::explain::declaration(at, detail::explain::of_char(static_cast<std::int8_t>(c)), true))
    {}

    static constexpr Char from_byte(std::uint8_t b) { return Char(static_cast<std::int8_t>(b), raw_tag{}); }

    // A copy is no variable; a store of a character keeps the variable's number.
    constexpr Char(const Char& other) : v_(other.v_) {}
    constexpr Char& operator=(const Char& other)
    {
        v_ = other.v_;
        return *this;
    }

    Char& operator=(Int v)
    {
        detail::explain::consumed(&v);
        v_ = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v.held()) & 0xFFu));
        detail::explain::assignment(v.origin(), detail::explain::of_char(v_), id_);
        return *this;
    }

    constexpr std::int8_t value() const { return v_; }
    constexpr std::int16_t variable() const { return id_; }

private:
    struct raw_tag {};
    constexpr Char(std::int8_t v, raw_tag) : v_(v) {}

    std::int8_t v_ = 0;
    std::int16_t id_ = detail::explain::no_variable;
};

inline Int::Int(const Char& c, where at) : v_(c.value()), at_(at) {}

namespace detail {

// An integer operation on the place of its first operand, its result
// recorded.
inline Int int_operation(const char* op, const Int& a, const Int& b, std::int32_t exact)
{
    explain::consumed(&a);
    explain::consumed(&b);
    const explain::where at = explain::either(a.origin(), b.origin());
    const Int result = Int::low_bits(exact);
    explain::operation(at, op, explain::of_int(a.held()), explain::of_int(b.held()), explain::of_int(result.held()), 0);
    return Int::low_bits(exact, at);
}

inline Int int_comparison(const char* relation, const Int& a, const Int& b, bool outcome)
{
    explain::consumed(&a);
    explain::consumed(&b);
    const explain::where at = explain::either(a.origin(), b.origin());
    explain::comparison(at, relation, explain::of_int(a.held()), explain::of_int(b.held()), outcome, 0);
    return Int::low_bits(outcome ? 1 : 0, at);
}

} // namespace detail

inline Int operator-(Int a)
{
    detail::explain::consumed(&a);
    const Int result = Int::low_bits(-std::int32_t{a.held()});
    detail::explain::operation(a.origin(), "negate", detail::explain::of_int(a.held()),
                               detail::explain::of_int(result.held()), 0);
    return Int::low_bits(result.held(), a.origin());
}
inline Int operator!(Int a)
{
    detail::explain::consumed(&a);
    const bool zero = a.held() == 0;
    detail::explain::operation(a.origin(), "not", detail::explain::of_int(a.held()), detail::explain::of_int(zero), 0);
    return Int::low_bits(zero ? 1 : 0, a.origin());
}
inline Int operator+(Int a, Int b) { return detail::int_operation("add", a, b, std::int32_t{a.held()} + b.held()); }
inline Int operator-(Int a, Int b)
{
    return detail::int_operation("subtract", a, b, std::int32_t{a.held()} - b.held());
}
inline Int operator*(Int a, Int b)
{
    return detail::int_operation("multiply", a, b, std::int32_t{a.held()} * b.held());
}
inline Int operator/(Int a, Int b)
{
    if (b.held() == 0) {
        detail::explain::consumed(&a);
        detail::explain::consumed(&b);
        detail::explain::division_by_zero(detail::explain::either(a.origin(), b.origin()), "divide",
                                          detail::explain::of_int(a.held()), detail::explain::of_int(b.held()));
        detail::integer_divide_fault();
    }
    return detail::int_operation("divide", a, b, std::int32_t{a.held()} / b.held());
}
inline Int operator%(Int a, Int b)
{
    if (b.held() == 0) {
        detail::explain::consumed(&a);
        detail::explain::consumed(&b);
        detail::explain::division_by_zero(detail::explain::either(a.origin(), b.origin()), "remainder",
                                          detail::explain::of_int(a.held()), detail::explain::of_int(b.held()));
        detail::integer_divide_fault();
    }
    return detail::int_operation("remainder", a, b, std::int32_t{a.held()} % b.held());
}

inline Int operator==(Int a, Int b) { return detail::int_comparison("==", a, b, a.held() == b.held()); }
inline Int operator!=(Int a, Int b) { return detail::int_comparison("!=", a, b, a.held() != b.held()); }
inline Int operator<(Int a, Int b) { return detail::int_comparison("<", a, b, a.held() < b.held()); }
inline Int operator>(Int a, Int b) { return detail::int_comparison(">", a, b, a.held() > b.held()); }
inline Int operator<=(Int a, Int b) { return detail::int_comparison("<=", a, b, a.held() <= b.held()); }
inline Int operator>=(Int a, Int b) { return detail::int_comparison(">=", a, b, a.held() >= b.held()); }

} // namespace conframe
