// Format strings of the formatted read and write, checked against their
// arguments when the program is compiled: a wrong count or a wrong type of
// argument is a compile-time error.
#pragma once

#include <conframe/detail/directive.h>
#include <conframe/detail/observer.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace conframe::detail {

// What a conversion takes. A write's "%d" and "%c" take an integer (a
// character arrives widened), "%s" a text and "%w.pf" a real; a read's "%d"
// fills an `Int`, "%c" a `Char` and "%f" a `Single`.
enum class arg_kind { integer, character, text, real };

// Called only when a format and its arguments disagree; since it is not
// constexpr, reaching it during constant evaluation stops the compilation.
void format_does_not_match_its_arguments();

// A directive as the formatted read and write take it: a width of at most
// 99, a precision of at most 20, and a letter; a width or precision only
// with "%f".
constexpr bool well_formed(const directive& d)
{
    if (d.dot_without_digits || d.width > 99 || d.precision > 20) return false;
    bool plain = d.width == 0 && d.precision < 0;
    return d.letter == 'f' || (plain && (d.letter == 'd' || d.letter == 'c' || d.letter == 's' || d.letter == '%'));
}

constexpr bool write_takes(char letter, arg_kind k)
{
    switch (letter) {
    case 'd':
    case 'c': return k == arg_kind::integer || k == arg_kind::character;
    case 's': return k == arg_kind::text;
    case 'f': return k == arg_kind::real;
    default: return false;
    }
}

constexpr bool read_takes(char letter, arg_kind k)
{
    switch (letter) {
    case 'd': return k == arg_kind::integer;
    case 'c': return k == arg_kind::character;
    case 'f': return k == arg_kind::real;
    default: return false;
    }
}

template <bool Read> constexpr bool format_matches(std::string_view f, std::initializer_list<arg_kind> kinds)
{
    const arg_kind* arg = kinds.begin();
    for (std::size_t i = 0; i < f.size();) {
        if (f[i] != '%') {
            ++i;
            continue;
        }
        directive c = read_directive(f, i);
        if (!well_formed(c)) return false;
        i = c.next;
        if (c.letter == '%') continue;
        if (Read && (c.width != 0 || c.precision >= 0 || c.letter == 's')) return false;
        // A write's real conversion always states its precision.
        if (!Read && c.letter == 'f' && c.precision < 0) return false;
        if (arg == kinds.end()) return false;
        if (!(Read ? read_takes(c.letter, *arg) : write_takes(c.letter, *arg))) return false;
        ++arg;
    }
    return arg == kinds.end();
}

// The kind of a write argument or a read target; specialised beside each type.
template <class T> struct write_arg;
template <class T> struct read_target;

// A format, checked against its arguments, and the place of the call it is
// written in (conframe/detail/observer.h).
template <bool Read, class... Args> struct checked_format {
    std::string_view text;
    [[no_unique_address]] explain::where at;

    template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
    consteval checked_format(const S& s, explain::where here = explain::where::current()) : text(s), at(here)
    {
        if constexpr (Read) {
            if (!format_matches<true>(text, {read_target<Args>::kind...})) format_does_not_match_its_arguments();
        } else {
            if (!format_matches<false>(text, {write_arg<Args>::kind...})) format_does_not_match_its_arguments();
        }
    }
};

} // namespace conframe::detail
