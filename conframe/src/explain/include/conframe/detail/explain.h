// The explain build's record of a run: each operation a program performs,
// in order, with the place in the program's source where it stands. Only a
// frame compiled with CONFRAME_EXPLAIN includes this; the shipped frame
// records nothing and carries none of it.
//
// A place is taken by a default argument, which the compiler evaluates
// where the expression that needs it stands: in the constructor of an
// operand, or in the format of a read or a write. A place of line 0 is the
// frame's own work, done for a program's operation, and is not recorded.
#pragma once

#include <conframe/detail/ext80.h>

#include <cstdint>
#include <string_view>
#include <type_traits>
#if !defined(__clang__)
#include <source_location>
#endif

namespace conframe::detail::explain {

struct where {
    std::uint32_t line = 0;
    std::uint32_t column = 0;

#if defined(__clang__)
    // Clang 14 has no <source_location>; its builtins give the same.
    static constexpr where current(std::uint32_t line = __builtin_LINE(), std::uint32_t column = __builtin_COLUMN())
    {
        return {line, column};
    }
#else
    static constexpr where current(std::source_location here = std::source_location::current())
    {
        return {here.line(), here.column()};
    }
#endif
    constexpr bool in_program() const { return line != 0; }
};

// The place of the first operand the program wrote, or else of the second.
constexpr where either(where a, where b) { return a.in_program() ? a : b; }

enum class format : std::uint8_t { extended, double_format, single, integer, character };

// A value as the console holds it: its format and its bits (an extended
// value's significand in `bits`, its sign and exponent in `top`).
struct value {
    format kind = format::integer;
    std::uint64_t bits = 0;
    std::uint16_t top = 0;
};

constexpr value of_ext(ext80 v) { return {format::extended, v.sig, v.sign_exp}; }
constexpr value of_double(std::uint64_t bits) { return {format::double_format, bits, 0}; }
constexpr value of_single(std::uint32_t bits) { return {format::single, bits, 0}; }
constexpr value of_int(std::int16_t v) { return {format::integer, static_cast<std::uint16_t>(v), 0}; }
constexpr value of_char(std::int8_t v) { return {format::character, static_cast<std::uint8_t>(v), 0}; }

// The program's variables, each numbered 0, 1, 2 ... in the order it comes
// into being, with a `declare` event. A value that is no variable (a
// temporary, a copy) has no number.
inline constexpr std::int16_t no_variable = -1;
// A variable is declared now with its value, the one it was given or,
// without an initialiser, the console's; returns its number.
std::int16_t declaration(where at, value v, bool initialised);
// A number for a variable whose initial value is stored first (the round
// into a single); its declaration follows with that number.
std::int16_t new_variable();
void declaration_of(std::int16_t var, where at, value v);
// An integer made from a literal: a variable declared with it, or an
// operand or a value to store that is no variable. Which one is known
// once the object is used: an operation that takes it as its operand
// (`consumed`) shows it is none; any other event shows it is a variable,
// whose declaration comes first, and its number goes to `number`. An
// object that ends unused (`gone`) is forgotten.
void declaration_pending(const void* object, std::int16_t* number, where at, value v);
void consumed(const void* object);
// The object is copied, stored into or read into: it is a variable, and
// so are the literals' objects made before it.
void used_as_variable(const void* object);
void gone(const void* object);

// A constant written in the program, a double, widened exactly to extended.
void constant(where at, value from, value to, unsigned flags);
// An arithmetic operation ("add", "multiply", "negate", "sqrt" ...) with one
// or two operands; `flags` are the conditions it raised.
void operation(where at, const char* op, value a, value result, unsigned flags);
void operation(where at, const char* op, value a, value b, value result, unsigned flags);
// A value carried into another format: "widen" (always exact), "round"
// (into a single or a double) or "truncate" (into an integer); a round
// that stores into a variable names it.
void conversion(where at, const char* op, value from, value to, unsigned flags, std::int16_t var = no_variable);
// The relation ("<", "==" ...) of the comparison of extended values that
// follows, and that comparison: the order of its operands (-1, 0, 1, or 2
// unordered), of which the relation holds or not.
void relation(const char* name);
void comparison(where at, value a, value b, int order, unsigned flags);
// A comparison ("<", "==" ...) and whether it holds.
void comparison(where at, const char* relation, value a, value b, bool outcome, unsigned flags);
// A value a condition tests (an if, a logical operator, a ?:), and the way it went.
void test(where at, value v, bool outcome);
// An integer division or remainder by zero, which ends the run.
void division_by_zero(where at, const char* op, value a, value b);
// A value stored into a variable.
void assignment(where at, value v, std::int16_t var);
// The value a switch selects by.
void selection(where at, value v);
// The place and format of the formatted read about to run, and of the
// write.
void read_at(where at, std::string_view format);
void write_at(where at);

// What a value carries: the place in the program where it came about,
// and for a variable its number.
class place {
public:
    struct declared {};
    struct literal {};

    constexpr place() = default;
    // A value made at `at`: an operation's result, a conversion.
    constexpr place(where at) : at_(at) {}
    // A variable declared at `at` with the value `v`.
    constexpr place(where at, value v, bool initialised, declared)
        : at_(at), number_(std::is_constant_evaluated() ? no_variable : declaration(at, v, initialised))
    {}
    // Made from a literal: a variable or an operand, told apart by its first use.
    constexpr place(where at, value v, literal) : at_(at)
    {
        if (std::is_constant_evaluated() || !at.in_program()) return;
        number_ = pending;
        declaration_pending(this, &number_, at, v);
    }
    // A use of a variable, at the place where the program uses it.
    constexpr place(const place& used, where at) : at_(at)
    {
        if (!std::is_constant_evaluated() && used.number_ == pending) used_as_variable(&used);
    }
    // A copy is no variable.
    constexpr place(const place& other) : at_(other.at_) {}
    // A value's place is its own: a store changes only what the variable holds.
    place& operator=(const place&) = delete;
    constexpr ~place()
    {
        if (!std::is_constant_evaluated() && number_ == pending) gone(this);
    }

    constexpr where at() const { return at_; }
    constexpr std::int16_t number() const { return number_ < 0 ? no_variable : number_; }
    // A number for a variable whose declaration follows its first store.
    void numbered() { number_ = new_variable(); }
    // `v`, made where `from` came about, stored into the variable.
    constexpr void stored(const place& from, value v)
    {
        if (std::is_constant_evaluated()) return;
        consumed(&from);
        if (number_ == pending) used_as_variable(this);
        assignment(from.at_, v, number());
    }
    // The value `v` a condition tests, and which way it went.
    constexpr void tested(value v, bool outcome) const
    {
        if (std::is_constant_evaluated()) return;
        consumed(this);
        test(at_, v, outcome);
    }
    // The value `v` a switch selects by, at the switch.
    constexpr void selected(where at, value v) const
    {
        if (std::is_constant_evaluated()) return;
        consumed(this);
        selection(at, v);
    }
    // The operand of an operation, which is no variable.
    constexpr void taken() const
    {
        if (!std::is_constant_evaluated()) consumed(this);
    }

private:
    static constexpr std::int16_t pending = -2;
    where at_;
    std::int16_t number_ = no_variable;
};

} // namespace conframe::detail::explain
