// The formatted read from standard input and the formatted write to
// standard output, with formats checked at compile time. Each call tells
// the observer (conframe/detail/observer.h) where it stands, which its
// format brings along, before the frame's read or write runs.
#pragma once

#include <conframe/detail/observer.h>
#include <conframe/detail/read.h>
#include <conframe/detail/write.h>
#include <conframe/format.h>
#include <conframe/integer.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace conframe {

namespace detail {

template <> struct write_arg<Int> {
    static constexpr arg_kind kind = arg_kind::integer;
    static constexpr write_value make(const Int& v)
    {
        if (!std::is_constant_evaluated()) explain::used_as_variable(&v.whereabouts());
        return {kind, v.held()};
    }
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

template <> struct read_target<Int> {
    static constexpr arg_kind kind = arg_kind::integer;
    static read_slot make(Int* p) { return {p, &read_integer}; }
};
template <> struct read_target<Char> {
    static constexpr arg_kind kind = arg_kind::character;
    static read_slot make(Char* p) { return {p, &read_character}; }
};

template <class T> using write_arg_of = write_arg<std::decay_t<T>>;

// An argument of a write, converted where the write stands when its
// conversion is one the observer sees (a single widened to a double).
template <class T> write_value write_arg_at(const T& v, explain::where at)
{
    if constexpr (requires { write_arg_of<T>::make(v, at); })
        return write_arg_of<T>::make(v, at);
    else
        return write_arg_of<T>::make(v);
}

} // namespace detail

// Formatted write to standard output. Returns the number of characters
// formatted, whether or not they could be written.
template <class... Args>
int print(detail::checked_format<false, std::type_identity_t<std::decay_t<Args>>...> format, const Args&... args)
{
    detail::explain::write_at(format.at);
    if constexpr (sizeof...(Args) == 0) {
        return detail::write_text(detail::handle::standard_output, format.text);
    } else {
        const detail::write_value values[] = {detail::write_arg_at(args, format.at)...};
        return detail::write_formatted(detail::handle::standard_output, format.text, values, sizeof...(Args));
    }
}

// Formatted read from standard input. Returns the number of targets
// assigned, or -1 when the input ended before the first assignment.
template <class... Args> int scan(detail::checked_format<true, std::type_identity_t<Args>...> format, Args*... targets)
{
    detail::explain::read_at(format.at, format.text);
    const detail::read_slot slots[sizeof...(Args) + 1] = {detail::read_target<Args>::make(targets)..., {}};
    return detail::read_formatted(format.text, slots, sizeof...(Args));
}

} // namespace conframe
