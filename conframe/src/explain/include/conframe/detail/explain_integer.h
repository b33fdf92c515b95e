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
    constexpr Int() = default;
    // Only `int` literals and truth values convert; wider or floating values must not.
    template <std::same_as<int> T> constexpr Int(T v, where at = where::current()) : v_(wrap(v)), at_(at) {}
    template <std::same_as<bool> T> constexpr Int(T truth, where at = where::current()) : v_(truth ? 1 : 0), at_(at) {}
    template <std::same_as<char> T>
    constexpr Int(T c, where at = where::current()) : v_(static_cast<signed char>(c)), at_(at)
    {}
    // A character widens with its sign (defined with `Char`).
    Int(const Char& c, where at = where::current());
    // Truncation toward zero to a 64-bit integer, of which an `Int` keeps
    // the low 16 bits (defined with `Ext`).
    explicit Int(const Ext& e);

    // A copy takes the place where the program uses the value.
    constexpr Int(const Int& other, where at = where::current()) : v_(other.v_), at_(at) {}
    Int& operator=(Int other)
    {
        v_ = other.v_;
        detail::explain::assignment(other.at_, detail::explain::of_int(v_));
        return *this;
    }

    // The low 16 bits of a wider value, as the machine keeps them.
    static constexpr Int low_bits(std::int64_t v, where at = {}) { return Int(wrap(v), at, raw_tag{}); }

    // What a switch selects by.
    std::int16_t value(where at = where::current()) const
    {
        detail::explain::selection(at, detail::explain::of_int(v_));
        return v_;
    }
    constexpr std::int16_t held() const { return v_; }
    constexpr where origin() const { return at_; }

    // The test of a condition.
    constexpr explicit operator bool() const
    {
        if (!std::is_constant_evaluated()) detail::explain::test(at_, detail::explain::of_int(v_), v_ != 0);
        return v_ != 0;
    }

private:
    struct raw_tag {};
    constexpr Int(std::int16_t v, where at, raw_tag) : v_(v), at_(at) {}
    static constexpr std::int16_t wrap(std::int64_t v)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu));
    }

    std::int16_t v_ = 0;
    where at_;
};

// A character of the console's 8-bit code page; codes 128 to 255 are negative.
class Char {
public:
    constexpr Char() = default;
    template <std::same_as<char> T> constexpr Char(T c) : v_(static_cast<std::int8_t>(c)) {}

    static constexpr Char from_byte(std::uint8_t b)
    {
        Char c;
        c.v_ = static_cast<std::int8_t>(b);
        return c;
    }

    Char& operator=(Int v)
    {
        v_ = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v.held()) & 0xFFu));
        detail::explain::assignment(v.origin(), detail::explain::of_char(v_));
        return *this;
    }

    constexpr std::int8_t value() const { return v_; }

private:
    std::int8_t v_ = 0;
};

inline Int::Int(const Char& c, where at) : v_(c.value()), at_(at) {}

namespace detail {

// An integer operation on the place of its first operand, its result
// recorded.
inline Int int_operation(const char* op, const Int& a, const Int& b, std::int32_t exact)
{
    const explain::where at = explain::either(a.origin(), b.origin());
    const Int result = Int::low_bits(exact);
    explain::operation(at, op, explain::of_int(a.held()), explain::of_int(b.held()), explain::of_int(result.held()), 0);
    return Int::low_bits(exact, at);
}

inline Int int_comparison(const char* relation, const Int& a, const Int& b, bool outcome)
{
    const explain::where at = explain::either(a.origin(), b.origin());
    explain::comparison(at, relation, explain::of_int(a.held()), explain::of_int(b.held()), outcome, 0);
    return Int::low_bits(outcome ? 1 : 0, at);
}

} // namespace detail

inline Int operator-(Int a)
{
    const Int result = Int::low_bits(-std::int32_t{a.held()});
    detail::explain::operation(a.origin(), "negate", detail::explain::of_int(a.held()),
                               detail::explain::of_int(result.held()), 0);
    return Int::low_bits(result.held(), a.origin());
}
inline Int operator!(Int a)
{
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
        detail::explain::division_by_zero(detail::explain::either(a.origin(), b.origin()), "divide",
                                          detail::explain::of_int(a.held()), detail::explain::of_int(b.held()));
        detail::integer_divide_fault();
    }
    return detail::int_operation("divide", a, b, std::int32_t{a.held()} / b.held());
}
inline Int operator%(Int a, Int b)
{
    if (b.held() == 0) {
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
