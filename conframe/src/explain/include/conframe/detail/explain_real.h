// `Ext`, `Double` and `Single` as the explain build defines them: the same
// model as conframe/real.h, each value carrying the place in the program
// where it came about, and each widening, rounding, operation and
// comparison recorded there before its conditions are raised, so that the
// record shows the operation that stops a run. A conversion from an
// extended value takes the place of the operation that made it. Included by
// conframe/real.h alone, ahead of the arguments and targets it defines for
// both builds.
#pragma once

#include <conframe/detail/explain.h>
#include <conframe/detail/ext80.h>
#include <conframe/detail/fault.h>
#include <conframe/detail/read.h>
#include <conframe/detail/write.h>
#include <conframe/format.h>
#include <conframe/integer.h>

#include <bit>
#include <concepts>
#include <cstdint>

namespace conframe {

class Single;
class Double;

namespace detail {

// A widening into extended, recorded, then its conditions raised.
inline ext80 widened(explain::where at, explain::value from, ext80 to, unsigned flags)
{
    explain::conversion(at, "widen", from, explain::of_ext(to), flags);
    raise(flags);
    return to;
}

} // namespace detail

class Ext {
    using where = detail::explain::where;

public:
    constexpr Ext() : v_{0, 0} {}
    // A constant written in the program is a double, widened exactly.
    template <std::same_as<double> T> Ext(T constant, where at = where::current()) : at_(at)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(constant);
        unsigned fl = 0;
        v_ = detail::ext_from_f64(bits, fl);
        detail::explain::constant(at, detail::explain::of_double(bits), detail::explain::of_ext(v_), fl);
        detail::raise(fl);
    }
    Ext(Int i, where at = where::current()) : at_(at)
    {
        detail::explain::consumed(&i);
        v_ = detail::widened(at, detail::explain::of_int(i.held()), detail::ext_from_i16(i.held()), 0);
    }
    Ext(Single s, where at = where::current());
    Ext(Double d, where at = where::current());
    static constexpr Ext from_bits(detail::ext80 v, where at = {})
    {
        Ext e;
        e.v_ = v;
        e.at_ = at;
        return e;
    }

    constexpr detail::ext80 bits() const { return v_; }
    constexpr where origin() const { return at_; }

private:
    static detail::ext80 widen64(std::uint64_t bits, where at)
    {
        unsigned fl = 0;
        detail::ext80 v = detail::ext_from_f64(bits, fl);
        return detail::widened(at, detail::explain::of_double(bits), v, fl);
    }
    friend class Double;
    detail::ext80 v_;
    where at_;
};

// A double: the argument of `fabs` and `sqrt`, and every real handed to
// output. Made from an extended value by one rounding.
class Double {
    using where = detail::explain::where;

public:
    constexpr Double() = default;
    template <std::same_as<double> T>
    Double(T constant, where at = where::current()) : bits_(std::bit_cast<std::uint64_t>(constant)), at_(at)
    {}
    Double(Ext e) : at_(e.origin())
    {
        unsigned fl = 0;
        bits_ = detail::ext_to_f64(e.bits(), detail::rounding::nearest_even, fl);
        detail::explain::conversion(at_, "round", detail::explain::of_ext(e.bits()), detail::explain::of_double(bits_),
                                    fl);
        detail::raise(fl);
    }
    Double(Single s, where at = where::current());
    static constexpr Double from_bits(std::uint64_t b, where at = {})
    {
        Double d;
        d.bits_ = b;
        d.at_ = at;
        return d;
    }
    constexpr std::uint64_t bits() const { return bits_; }
    constexpr where origin() const { return at_; }

private:
    std::uint64_t bits_ = 0;
    where at_;
};

// A floating-point variable: single precision, +0 until assigned.
class Single {
    using where = detail::explain::where;

public:
    Single(where at = where::current())
        : id_(detail::explain::declaration(at, detail::explain::of_single(0), false))
    {}
    // A variable declared with a value: its store, then its declaration.
    Single(Ext e, where at = where::current()) : id_(detail::explain::new_variable())
    {
        bits_ = round(e, id_);
        detail::explain::declaration_of(id_, at, detail::explain::of_single(bits_));
    }
    Single& operator=(Ext e)
    {
        bits_ = round(e, id_);
        return *this;
    }
    // A copy takes the place where the program uses the value.
    constexpr Single(const Single& other, where at = where::current()) : bits_(other.bits_), at_(at) {}
    Single& operator=(Single other)
    {
        bits_ = other.bits_;
        detail::explain::assignment(other.at_, detail::explain::of_single(bits_), id_);
        return *this;
    }
    static constexpr Single from_bits(std::uint32_t b) { return Single(b, raw_tag{}); }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr where origin() const { return at_; }
    // The variable's number, or no_variable.
    constexpr std::int16_t variable() const { return id_; }

private:
    struct raw_tag {};
    constexpr Single(std::uint32_t b, raw_tag) : bits_(b) {}
    // The store into the variable: one rounding, recorded where the value was made.
    static std::uint32_t round(Ext e, std::int16_t var)
    {
        unsigned fl = 0;
        std::uint32_t b = detail::ext_to_f32(e.bits(), detail::rounding::nearest_even, fl);
        detail::explain::conversion(e.origin(), "round", detail::explain::of_ext(e.bits()),
                                    detail::explain::of_single(b), fl, var);
        detail::raise(fl);
        return b;
    }
    std::uint32_t bits_ = 0;
    where at_;
    std::int16_t id_ = detail::explain::no_variable;
};

inline Ext::Ext(Single s, where at) : at_(at)
{
    unsigned fl = 0;
    const detail::ext80 wide = detail::ext_from_f32(s.bits(), fl);
    v_ = detail::widened(at, detail::explain::of_single(s.bits()), wide, fl);
}
inline Ext::Ext(Double d, where at) : v_(widen64(d.bits(), at)), at_(at) {}
inline Double::Double(Single s, where at) : at_(at)
{
    unsigned fl = 0;
    bits_ = detail::f64_from_f32(s.bits(), fl);
    detail::explain::conversion(at, "widen", detail::explain::of_single(s.bits()), detail::explain::of_double(bits_),
                                fl);
    detail::raise(fl);
}

// Truncation toward zero to a 64-bit integer, of which an `Int` keeps the low 16 bits.
inline Int::Int(const Ext& e) : at_(e.origin())
{
    unsigned fl = 0;
    std::int64_t t = detail::ext_to_i64_trunc(e.bits(), fl);
    v_ = Int::low_bits(t).held();
    detail::explain::conversion(at_, "truncate", detail::explain::of_ext(e.bits()), detail::explain::of_int(v_), fl);
    detail::raise(fl);
}

namespace detail {

// One arithmetic operation on extended operands, recorded, then its
// conditions raised.
template <ext80 (*operation)(ext80, ext80, unsigned&)> Ext arithmetic(const char* name, const Ext& a, const Ext& b)
{
    unsigned fl = 0;
    const explain::where at = explain::either(a.origin(), b.origin());
    ext80 r = operation(a.bits(), b.bits(), fl);
    explain::operation(at, name, explain::of_ext(a.bits()), explain::of_ext(b.bits()), explain::of_ext(r), fl);
    raise(fl);
    return Ext::from_bits(r, at);
}

// The comparison of two extended values; a NaN stops the program.
inline Int compare(const char* relation, const Ext& a, const Ext& b, bool (*holds)(int order))
{
    unsigned fl = 0;
    const explain::where at = explain::either(a.origin(), b.origin());
    const int order = ext_compare(a.bits(), b.bits(), fl);
    const bool outcome = order != 2 && holds(order);
    explain::comparison(at, relation, explain::of_ext(a.bits()), explain::of_ext(b.bits()), outcome, fl);
    raise(fl);
    return Int::low_bits(outcome ? 1 : 0, at);
}

} // namespace detail

inline Ext operator+(Ext a, Ext b) { return detail::arithmetic<detail::ext_add>("add", a, b); }
inline Ext operator-(Ext a, Ext b) { return detail::arithmetic<detail::ext_sub>("subtract", a, b); }
inline Ext operator*(Ext a, Ext b) { return detail::arithmetic<detail::ext_mul>("multiply", a, b); }
inline Ext operator/(Ext a, Ext b) { return detail::arithmetic<detail::ext_div>("divide", a, b); }

inline Ext operator-(Ext a)
{
    const detail::ext80 r = detail::ext_neg(a.bits());
    detail::explain::operation(a.origin(), "negate", detail::explain::of_ext(a.bits()), detail::explain::of_ext(r), 0);
    return Ext::from_bits(r, a.origin());
}

inline Int operator==(Ext a, Ext b)
{
    return detail::compare("==", a, b, [](int order) { return order == 0; });
}
inline Int operator!=(Ext a, Ext b)
{
    return detail::compare("!=", a, b, [](int order) { return order != 0; });
}
inline Int operator<(Ext a, Ext b)
{
    return detail::compare("<", a, b, [](int order) { return order == -1; });
}
inline Int operator>(Ext a, Ext b)
{
    return detail::compare(">", a, b, [](int order) { return order == 1; });
}
inline Int operator<=(Ext a, Ext b)
{
    return detail::compare("<=", a, b, [](int order) { return order == -1 || order == 0; });
}
inline Int operator>=(Ext a, Ext b)
{
    return detail::compare(">=", a, b, [](int order) { return order == 1 || order == 0; });
}

// The magnitude of x, exactly; the sign of a zero or a NaN is cleared too.
inline Double fabs(Double x)
{
    const std::uint64_t r = x.bits() & ~detail::double_bits::sign_bit;
    detail::explain::operation(x.origin(), "fabs", detail::explain::of_double(x.bits()), detail::explain::of_double(r),
                               0);
    return Double::from_bits(r, x.origin());
}

// The square root of x, rounded to extended and used at extended precision.
inline Ext sqrt(Double x)
{
    unsigned fl = 0;
    const Ext wide(x, x.origin());
    detail::ext80 r = detail::ext_sqrt(wide.bits(), fl);
    detail::explain::operation(x.origin(), "sqrt", detail::explain::of_ext(wide.bits()), detail::explain::of_ext(r),
                               fl);
    detail::raise(fl);
    return Ext::from_bits(r, x.origin());
}

namespace detail {

// A single handed to output widens to a double where the write stands.
template <> struct write_arg<Single> {
    static constexpr arg_kind kind = arg_kind::real;
    static write_value make(const Single& s, explain::where at)
    {
        return {kind, 0, nullptr, Double(s, at).bits(), &format_fixed};
    }
};

} // namespace detail

} // namespace conframe
