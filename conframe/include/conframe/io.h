// The formatted read from standard input and the formatted write to
// standard output, with formats checked at compile time.
#pragma once

#include <conframe/format.h>
#include <conframe/integer.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace conframe {

namespace detail {

// One argument of a formatted write, already in the form its conversion
// takes. A real arrives as the bits of a double and brings its own
// converter, so that programs without reals carry no real-number code.
struct write_value {
    arg_kind kind;
    std::int16_t integer = 0;
    const char* text = nullptr;
    std::uint64_t real_bits = 0;
    std::size_t (*format_real)(std::uint64_t bits, int precision, char* out) = nullptr;
};

template <> struct write_arg<Int> {
    static constexpr arg_kind kind = arg_kind::integer;
    static constexpr write_value make(Int v) { return {kind, v.value()}; }
};
template <> struct write_arg<Char> {
    static constexpr arg_kind kind = arg_kind::character;
    static constexpr write_value make(Char c) { return {kind, c.value()}; }
};
template <> struct write_arg<const char*> {
    static constexpr arg_kind kind = arg_kind::text;
    static constexpr write_value make(const char* s) { return {kind, 0, s}; }
};
template <> struct write_arg<char*> : write_arg<const char*> {};

// How one directive of a formatted read ended.
enum class read_status { assigned, no_match, end_of_input };

// One target of a formatted read, with the conversion that fills it: a
// program links only the conversions it reads with.
struct read_slot {
    void* target = nullptr;
    read_status (*convert)(void* target) = nullptr;
};

// "%d" into an `Int`: blanks, an optional sign, decimal digits accumulated
// as an unsigned 32-bit number that saturates, and the low 16 bits stored.
read_status read_integer(void* target);
// "%c" into a `Char`: the next character whatever it is; at end of input
// the byte 255.
read_status read_character(void* target);

template <> struct read_target<Int> {
    static constexpr arg_kind kind = arg_kind::integer;
    static read_slot make(Int* p) { return {p, &read_integer}; }
};
template <> struct read_target<Char> {
    static constexpr arg_kind kind = arg_kind::character;
    static read_slot make(Char* p) { return {p, &read_character}; }
};

enum class handle : int { standard_output = 1, standard_error = 2 };

int write_formatted(handle h, std::string_view format, const write_value* values, std::size_t count);
// A format without conversions, whose only '%' are "%%": its text, each
// "%%" written as one '%'. A program that prints no value links only this.
int write_text(handle h, std::string_view format);
int read_formatted(std::string_view format, const read_slot* slots, std::size_t count);

template <class T> using write_arg_of = write_arg<std::decay_t<T>>;

} // namespace detail

// Formatted write to standard output. Returns the number of characters
// formatted, whether or not they could be written.
template <class... Args>
int print(detail::checked_format<false, std::type_identity_t<std::decay_t<Args>>...> format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return detail::write_text(detail::handle::standard_output, format.text);
    } else {
        const detail::write_value values[] = {detail::write_arg_of<Args>::make(args)...};
        return detail::write_formatted(detail::handle::standard_output, format.text, values, sizeof...(Args));
    }
}

// Formatted read from standard input. Returns the number of targets
// assigned, or -1 when the input ended before the first assignment.
template <class... Args>
int scan(detail::checked_format<true, std::type_identity_t<Args>...> format, Args*... targets)
{
    const detail::read_slot slots[sizeof...(Args) + 1] = {detail::read_target<Args>::make(targets)..., {}};
    return detail::read_formatted(format.text, slots, sizeof...(Args));
}

} // namespace conframe
