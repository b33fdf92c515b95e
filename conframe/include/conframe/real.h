// The floating-point model programs compute in: `Single` variables, `Double`
// constants and arguments, and `Ext` intermediates. Every operation takes
// extended operands and rounds once to extended; nothing narrows but a store
// into a `Single` or a value handed to output or to `fabs`/`sqrt`. An
// invalid operation, a division by zero or an overflow stops the program at
// that operation. None of these types converts to a host float or double.
//
// Each value carries its place (conframe/detail/observer.h). Each
// widening, rounding, operation and comparison is told to the observer
// before its conditions are raised, so that the one that stops a run is
// seen; a conversion from an extended value takes the place of the
// operation that made it.
#pragma once

#include <conframe/detail/ext80.h>
#include <conframe/detail/fault.h>
#include <conframe/detail/observer.h>
#include <conframe/detail/read.h>
#include <conframe/detail/write.h>
#include <conframe/format.h>
#include <conframe/integer.h>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace conframe {

class Single;
class Double;

namespace detail {

// A widening into extended, told to the observer, then its conditions raised.
inline ext80 widened(explain::where at, explain::value from, ext80 to, unsigned flags)
{
    explain::conversion(at, "widen", from, explain::of_ext(to), flags);
    raise(flags);
    return to;
}

} // namespace detail

class Ext {
    using where = detail::explain::where;
    using place = detail::explain::place;

public:
    constexpr Ext() : v_{0, 0} {}
    // A constant written in the program is a double, widened exactly.
    template <std::same_as<double> T>
    Ext(T constant, where at = where::current()) : v_(written(std::bit_cast<std::uint64_t>(constant), at)), at_(at)
    {}
    // An operand widened where the program uses it.
    Ext(Int i) : at_(i.origin())
    {
        i.whereabouts().taken();
        v_ = detail::widened(i.origin(), detail::explain::of_int(i.held()), detail::ext_from_i16(i.held()), 0);
    }
    Ext(Single s);
    Ext(Double d);
    static constexpr Ext from_bits(detail::ext80 v, where at = {}) { return Ext(v, at, raw_tag{}); }

    constexpr detail::ext80 bits() const { return v_; }
    constexpr where origin() const { return at_.at(); }

private:
    struct raw_tag {};
    constexpr Ext(detail::ext80 v, where at, raw_tag) : v_(v), at_(at) {}
    static detail::ext80 written(std::uint64_t bits, where at)
    {
        unsigned fl = 0;
        detail::ext80 v = detail::ext_from_f64(bits, fl);
        detail::explain::constant(at, detail::explain::of_double(bits), detail::explain::of_ext(v), fl);
        detail::raise(fl);
        return v;
    }
    static detail::ext80 widen64(std::uint64_t bits, where at)
    {
        unsigned fl = 0;
        const detail::ext80 v = detail::ext_from_f64(bits, fl);
        return detail::widened(at, detail::explain::of_double(bits), v, fl);
    }
    detail::ext80 v_;
    [[no_unique_address]] place at_;
};

// A double: the argument of `fabs` and `sqrt`, and every real handed to
// output. Made from an extended value by one rounding.
class Double {
    using where = detail::explain::where;
    using place = detail::explain::place;

public:
    constexpr Double() = default;
    template <std::same_as<double> T>
    Double(T constant, where at = where::current()) : bits_(std::bit_cast<std::uint64_t>(constant)), at_(at)
    {}
    Double(Ext e) : at_(e.origin())
    {
        unsigned fl = 0;
        bits_ = detail::ext_to_f64(e.bits(), detail::rounding::nearest_even, fl);
        detail::explain::conversion(e.origin(), "round", detail::explain::of_ext(e.bits()),
                                    detail::explain::of_double(bits_), fl);
        detail::raise(fl);
    }
    Double(Single s);
    static constexpr Double from_bits(std::uint64_t b, where at = {}) { return Double(b, at, raw_tag{}); }
    constexpr std::uint64_t bits() const { return bits_; }
    constexpr where origin() const { return at_.at(); }

private:
    struct raw_tag {};
    constexpr Double(std::uint64_t b, where at, raw_tag) : bits_(b), at_(at) {}
    std::uint64_t bits_ = 0;
    [[no_unique_address]] place at_;
};

// A floating-point variable: single precision, +0 until assigned.
class Single {
    using where = detail::explain::where;
    using place = detail::explain::place;

public:
    Single(where at = where::current()) : at_(at, detail::explain::of_single(0u), false, place::declared{}) {}
    // A variable declared with a value: its store, then its declaration.
    Single(Ext e, where at = where::current())
    {
        at_.numbered();
        bits_ = round(e, at_.number());
        detail::explain::declaration_of(at_.number(), at, detail::explain::of_single(bits_));
    }
    Single& operator=(Ext e)
    {
        bits_ = round(e, at_.number());
        return *this;
    }
    // The program's use of a variable: the value, at the place of the use.
    template <std::same_as<Single> T>
    Single(T& used, where at = where::current()) : bits_(used.bits_), at_(used.at_, at)
    {}
    constexpr Single(const Single&) = default;
    Single& operator=(Single other)
    {
        bits_ = other.bits_;
        at_.stored(other.at_, detail::explain::of_single(bits_));
        return *this;
    }
    static constexpr Single from_bits(std::uint32_t b) { return Single(b, raw_tag{}); }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr where origin() const { return at_.at(); }
    // The variable's number, or no_variable.
    constexpr std::int16_t variable() const { return at_.number(); }

private:
    struct raw_tag {};
    constexpr Single(std::uint32_t b, raw_tag) : bits_(b) {}
    // The store into the variable: one rounding, where the value was made.
    static std::uint32_t round(Ext e, std::int16_t var)
    {
        unsigned fl = 0;
        const std::uint32_t b = detail::ext_to_f32(e.bits(), detail::rounding::nearest_even, fl);
        detail::explain::conversion(e.origin(), "round", detail::explain::of_ext(e.bits()),
                                    detail::explain::of_single(b), fl, var);
        detail::raise(fl);
        return b;
    }
    std::uint32_t bits_ = 0;
    [[no_unique_address]] place at_;
};

inline Ext::Ext(Single s) : at_(s.origin())
{
    unsigned fl = 0;
    const detail::ext80 wide = detail::ext_from_f32(s.bits(), fl);
    v_ = detail::widened(s.origin(), detail::explain::of_single(s.bits()), wide, fl);
}
inline Ext::Ext(Double d) : v_(widen64(d.bits(), d.origin())), at_(d.origin()) {}

namespace detail {

// A single widened exactly to a double at `at`, its conditions raised.
inline std::uint64_t widened_to_double(std::uint32_t single, explain::where at)
{
    unsigned fl = 0;
    const std::uint64_t bits = f64_from_f32(single, fl);
    explain::conversion(at, "widen", explain::of_single(single), explain::of_double(bits), fl);
    raise(fl);
    return bits;
}

} // namespace detail

inline Double::Double(Single s) : bits_(detail::widened_to_double(s.bits(), s.origin())), at_(s.origin()) {}

// Truncation toward zero to a 64-bit integer, of which an `Int` keeps the low 16 bits.
namespace detail {

// Truncation toward zero to a 64-bit integer, of which an `Int` keeps the
// low 16 bits, at the place of the extended value.
inline Int truncated(const Ext& e)
{
    unsigned fl = 0;
    const std::int64_t t = ext_to_i64_trunc(e.bits(), fl);
    const Int kept = Int::low_bits(t, e.origin());
    explain::conversion(e.origin(), "truncate", explain::of_ext(e.bits()), explain::of_int(kept.held()), fl);
    raise(fl);
    return kept;
}

} // namespace detail

inline Int::Int(const Ext& e) : Int(detail::truncated(e)) {}

namespace detail {

// One arithmetic operation on extended operands, told to the observer,
// then its conditions raised.
template <ext80 (*operation)(ext80, ext80, unsigned&)> Ext arithmetic(const char* name, const Ext& a, const Ext& b)
{
    unsigned fl = 0;
    const explain::where at = explain::either(a.origin(), b.origin());
    const ext80 r = operation(a.bits(), b.bits(), fl);
    explain::operation(at, name, explain::of_ext(a.bits()), explain::of_ext(b.bits()), explain::of_ext(r), fl);
    raise(fl);
    return Ext::from_bits(r, at);
}

// The order of two extended values: -1, 0 or 1 (2 for unordered, which
// raises invalid); a NaN stops the program. The observer learns the
// relation the program asked about first (`relation`).
inline int compare(Ext a, Ext b)
{
    unsigned fl = 0;
    const int order = ext_compare(a.bits(), b.bits(), fl);
    explain::comparison(explain::either(a.origin(), b.origin()), explain::of_ext(a.bits()), explain::of_ext(b.bits()),
                        order, fl);
    raise(fl);
    return order;
}

// The truth of a comparison, at the place of its operands.
inline Int truth(bool holds, const Ext& a, const Ext& b)
{
    return Int::low_bits(holds ? 1 : 0, explain::either(a.origin(), b.origin()));
}

} // namespace detail

inline Ext operator+(Ext a, Ext b) { return detail::arithmetic<detail::ext_add>("add", a, b); }
inline Ext operator-(Ext a, Ext b) { return detail::arithmetic<detail::ext_sub>("subtract", a, b); }
inline Ext operator*(Ext a, Ext b) { return detail::arithmetic<detail::ext_mul>("multiply", a, b); }
inline Ext operator/(Ext a, Ext b) { return detail::arithmetic<detail::ext_div>("divide", a, b); }

inline Ext operator-(Ext a)
{
    const detail::ext80 r = detail::ext_neg(a.bits());
    detail::explain::operation(a.origin(), "negate", detail::explain::of_ext(a.bits()), detail::explain::of_ext(r), 0u);
    return Ext::from_bits(r, a.origin());
}

inline Int operator==(Ext a, Ext b)
{
    detail::explain::relation("==");
    return detail::truth(detail::compare(a, b) == 0, a, b);
}
inline Int operator!=(Ext a, Ext b)
{
    detail::explain::relation("!=");
    return detail::truth(detail::compare(a, b) != 0, a, b);
}
inline Int operator<(Ext a, Ext b)
{
    detail::explain::relation("<");
    return detail::truth(detail::compare(a, b) == -1, a, b);
}
inline Int operator>(Ext a, Ext b)
{
    detail::explain::relation(">");
    return detail::truth(detail::compare(a, b) == 1, a, b);
}
inline Int operator<=(Ext a, Ext b)
{
    detail::explain::relation("<=");
    const int order = detail::compare(a, b);
    return detail::truth(order == -1 || order == 0, a, b);
}
inline Int operator>=(Ext a, Ext b)
{
    detail::explain::relation(">=");
    const int order = detail::compare(a, b);
    return detail::truth(order == 1 || order == 0, a, b);
}

// The magnitude of x, exactly; the sign of a zero or a NaN is cleared too.
inline Double fabs(Double x)
{
    const std::uint64_t r = x.bits() & ~detail::double_bits::sign_bit;
    detail::explain::operation(x.origin(), "fabs", detail::explain::of_double(x.bits()), detail::explain::of_double(r),
                               0u);
    return Double::from_bits(r, x.origin());
}

// The square root of x, rounded to extended and used at extended precision.
inline Ext sqrt(Double x)
{
    unsigned fl = 0;
    const Ext wide(x);
    const detail::ext80 r = detail::ext_sqrt(wide.bits(), fl);
    detail::explain::operation(x.origin(), "sqrt", detail::explain::of_ext(wide.bits()), detail::explain::of_ext(r),
                               fl);
    detail::raise(fl);
    return Ext::from_bits(r, x.origin());
}

namespace detail {

template <> struct write_arg<Double> {
    static constexpr arg_kind kind = arg_kind::real;
    static write_value make(Double d) { return {kind, 0, nullptr, d.bits(), &format_fixed}; }
};
// A single handed to output widens to a double where the write stands.
template <> struct write_arg<Single> {
    static constexpr arg_kind kind = arg_kind::real;
    static write_value make(const Single& s, explain::where at)
    {
        return {kind, 0, nullptr, widened_to_double(s.bits(), at), &format_fixed};
    }
};
template <> struct write_arg<Ext> : write_arg<Double> {};

template <> struct read_target<Single> {
    static constexpr arg_kind kind = arg_kind::real;
    static read_slot make(Single* p) { return {p, &read_real}; }
};

} // namespace detail

} // namespace conframe
