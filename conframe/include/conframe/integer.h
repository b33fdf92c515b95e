// The console's integer and character model: a 16-bit two's-complement `Int`
// that wraps on every operation, and a signed 8-bit `Char`. Neither converts
// to a host integer, so program arithmetic cannot leave the model by accident.
//
// Each value carries its place (conframe/detail/observer.h): the shipped
// frame's is empty; the explain build's tells its observer where each value
// came about, and each operation, comparison, test, store and switch.
#pragma once

#include <conframe/detail/fault.h>
#include <conframe/detail/observer.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace conframe {

class Char;
class Ext;

class Int {
    using where = detail::explain::where;
    using place = detail::explain::place;

public:
    // A variable declared without a value: 0, as the console gives it.
    constexpr Int(where at = where::current()) : at_(at, detail::explain::of_int(0), false, place::declared{}) {}
    // Only `int` literals and truth values convert; wider or floating values must not.
    template <std::same_as<int> T>
    constexpr Int(T v, where at = where::current())
        : v_(wrap(v)), at_(at, detail::explain::of_int(wrap(v)), place::literal{})
    {}
    template <std::same_as<bool> T>
    constexpr Int(T truth, where at = where::current())
        : v_(truth ? 1 : 0),
          at_(at, detail::explain::of_int(static_cast<std::int16_t>(truth ? 1 : 0)), place::literal{})
    {}
    template <std::same_as<char> T>
    constexpr Int(T c, where at = where::current())
        : v_(static_cast<signed char>(c)),
          at_(at, detail::explain::of_int(static_cast<std::int16_t>(static_cast<signed char>(c))), place::literal{})
    {}
    // A character widens with its sign (defined with `Char`).
    constexpr Int(const Char& c, where at = where::current());
    // Truncation toward zero to a 64-bit integer, of which an `Int` keeps
    // the low 16 bits (defined with `Ext`, conframe/real.h).
    explicit Int(const Ext& e);
    // The program's use of a variable: the value, at the place of the use.
    template <std::same_as<Int> T> constexpr Int(T& used, where at = where::current()) : v_(used.v_), at_(used.at_, at)
    {}

    constexpr Int(const Int&) = default;
    // A store into the variable, where the stored value came about.
    constexpr Int& operator=(Int other)
    {
        v_ = other.v_;
        at_.stored(other.at_, detail::explain::of_int(v_));
        return *this;
    }

    // The low 16 bits of a wider value, as the machine keeps them.
    static constexpr Int low_bits(std::int64_t v, where at = {}) { return Int(wrap(v), place(at), raw_tag{}); }

    // What a switch selects by.
    constexpr std::int16_t value(where at = where::current()) const
    {
        at_.selected(at, detail::explain::of_int(v_));
        return v_;
    }
    constexpr std::int16_t held() const { return v_; }
    constexpr where origin() const { return at_.at(); }
    constexpr const place& whereabouts() const { return at_; }
    // The variable's number, or no_variable.
    constexpr std::int16_t variable() const { return at_.number(); }

    // The test of a condition.
    constexpr explicit operator bool() const
    {
        at_.tested(detail::explain::of_int(v_), v_ != 0);
        return v_ != 0;
    }

private:
    struct raw_tag {};
    constexpr Int(std::int16_t v, place at, raw_tag) : v_(v), at_(at) {}
    static constexpr std::int16_t wrap(std::int64_t v)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu));
    }

    std::int16_t v_ = 0;
    [[no_unique_address]] place at_;
};

// A character of the console's 8-bit code page; codes 128 to 255 are negative.
// In arithmetic and comparisons it widens to `Int` with its sign; storing an
// `Int` keeps the low eight bits.
class Char {
    using where = detail::explain::where;
    using place = detail::explain::place;

public:
    // A variable declared without a value: 0, as the console gives it.
    constexpr Char(where at = where::current()) : at_(at, detail::explain::of_char(0), false, place::declared{}) {}
    template <std::same_as<char> T>
    constexpr Char(T c, where at = where::current())
        : v_(static_cast<std::int8_t>(c)),
          at_(at, detail::explain::of_char(static_cast<std::int8_t>(c)), true, place::declared{})
    {}

    static constexpr Char from_byte(std::uint8_t b) { return Char(static_cast<std::int8_t>(b), raw_tag{}); }

    constexpr Char(const Char&) = default;
    // A character stored as it is: no store the program wrote.
    constexpr Char& operator=(const Char& other)
    {
        v_ = other.v_;
        return *this;
    }
    constexpr Char& operator=(Int v)
    {
        v_ = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v.held()) & 0xFFu));
        at_.stored(v.whereabouts(), detail::explain::of_char(v_));
        return *this;
    }

    constexpr std::int8_t value() const { return v_; }
    constexpr std::int16_t variable() const { return at_.number(); }

private:
    struct raw_tag {};
    constexpr Char(std::int8_t v, raw_tag) : v_(v) {}

    std::int8_t v_ = 0;
    [[no_unique_address]] place at_;
};

constexpr Int::Int(const Char& c, where at) : v_(c.value()), at_(at) {}

namespace detail {

// An integer operation's result, on the place of its first operand the
// program wrote, its operands and result told to the observer.
constexpr Int int_result(const char* op, const Int& a, const Int& b, std::int32_t exact)
{
    a.whereabouts().taken();
    b.whereabouts().taken();
    const explain::where at = explain::either(a.origin(), b.origin());
    const Int result = Int::low_bits(exact, at);
    if (!std::is_constant_evaluated())
        explain::operation(at, op, explain::of_int(a.held()), explain::of_int(b.held()), explain::of_int(result.held()),
                           0u);
    return result;
}

constexpr Int int_comparison(const char* relation, const Int& a, const Int& b, bool outcome)
{
    a.whereabouts().taken();
    b.whereabouts().taken();
    const explain::where at = explain::either(a.origin(), b.origin());
    if (!std::is_constant_evaluated())
        explain::comparison(at, relation, explain::of_int(a.held()), explain::of_int(b.held()), outcome, 0u);
    return Int::low_bits(outcome ? 1 : 0, at);
}

// The result of one operand's operation, at its place.
constexpr Int int_result(const char* op, const Int& a, std::int32_t exact)
{
    a.whereabouts().taken();
    const Int result = Int::low_bits(exact, a.origin());
    if (!std::is_constant_evaluated())
        explain::operation(a.origin(), op, explain::of_int(a.held()), explain::of_int(result.held()), 0u);
    return result;
}

// A division by zero ends the program (conframe/detail/fault.h).
constexpr void divisor_check(const char* op, const Int& a, const Int& b)
{
    if (b.held() != 0) return;
    a.whereabouts().taken();
    b.whereabouts().taken();
    if (!std::is_constant_evaluated())
        explain::division_by_zero(explain::either(a.origin(), b.origin()), op, explain::of_int(a.held()),
                                  explain::of_int(b.held()));
    integer_divide_fault();
}

} // namespace detail

// Declared at namespace scope so that a `Char` operand finds them too.
constexpr Int operator-(Int a) { return detail::int_result("negate", a, -std::int32_t{a.held()}); }
constexpr Int operator!(Int a) { return detail::int_result("not", a, a.held() == 0 ? 1 : 0); }
constexpr Int operator+(Int a, Int b) { return detail::int_result("add", a, b, std::int32_t{a.held()} + b.held()); }
constexpr Int operator-(Int a, Int b)
{
    return detail::int_result("subtract", a, b, std::int32_t{a.held()} - b.held());
}
constexpr Int operator*(Int a, Int b)
{
    return detail::int_result("multiply", a, b, std::int32_t{a.held()} * b.held());
}
constexpr Int operator/(Int a, Int b)
{
    detail::divisor_check("divide", a, b);
    return detail::int_result("divide", a, b, std::int32_t{a.held()} / b.held());
}
constexpr Int operator%(Int a, Int b)
{
    detail::divisor_check("remainder", a, b);
    return detail::int_result("remainder", a, b, std::int32_t{a.held()} % b.held());
}

constexpr Int operator==(Int a, Int b) { return detail::int_comparison("==", a, b, a.held() == b.held()); }
constexpr Int operator!=(Int a, Int b) { return detail::int_comparison("!=", a, b, a.held() != b.held()); }
constexpr Int operator<(Int a, Int b) { return detail::int_comparison("<", a, b, a.held() < b.held()); }
constexpr Int operator>(Int a, Int b) { return detail::int_comparison(">", a, b, a.held() > b.held()); }
constexpr Int operator<=(Int a, Int b) { return detail::int_comparison("<=", a, b, a.held() <= b.held()); }
constexpr Int operator>=(Int a, Int b) { return detail::int_comparison(">=", a, b, a.held() >= b.held()); }

} // namespace conframe
