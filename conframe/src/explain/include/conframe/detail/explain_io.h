// `scan` and `print` as the explain build defines them: the same calls as
// conframe/io.h, each recording the place in the program where it stands,
// which its format brings along, before the frame's read or write records
// what it takes and produces. Included by conframe/io.h alone, after the
// arguments and targets it defines for both builds.
#pragma once

#include <conframe/detail/explain.h>
#include <conframe/detail/read.h>
#include <conframe/detail/write.h>
#include <conframe/format.h>
#include <conframe/integer.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace conframe {

namespace detail {

template <> struct write_arg<Int> {
    static constexpr arg_kind kind = arg_kind::integer;
    static write_value make(const Int& v)
    {
        explain::used_as_variable(&v);
        return {kind, v.held()};
    }
};
// An argument of a write, converted where the write stands when its
// conversion is one the record shows (a single widened to a double).
template <class T> write_value write_arg_at(const T& v, explain::where at)
{
    if constexpr (requires { write_arg_of<T>::make(v, at); })
        return write_arg_of<T>::make(v, at);
    else
        return write_arg_of<T>::make(v);
}

// A checked format that also brings the place of the call it is written in.
template <bool Read, class... Args> struct located_format : checked_format<Read, Args...> {
    explain::where at;

    template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
    consteval located_format(const S& s, explain::where here = explain::where::current())
        : checked_format<Read, Args...>(s), at(here)
    {}
};

} // namespace detail

// Formatted write to standard output. Returns the number of characters
// formatted, whether or not they could be written.
template <class... Args>
int print(detail::located_format<false, std::type_identity_t<std::decay_t<Args>>...> format, const Args&... args)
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
template <class... Args> int scan(detail::located_format<true, std::type_identity_t<Args>...> format, Args*... targets)
{
    detail::explain::read_at(format.at, format.text);
    const detail::read_slot slots[sizeof...(Args) + 1] = {detail::read_target<Args>::make(targets)..., {}};
    return detail::read_formatted(format.text, slots, sizeof...(Args));
}

} // namespace conframe
