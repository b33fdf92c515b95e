// Format strings of the formatted read and write, checked against their
// arguments when the program is compiled: a wrong count or a wrong type of
// argument is a compile-time error.
#pragma once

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

struct conversion {
    char letter = 0;     // 'd', 'c', 's', 'f', or 0 for the end of the format
    int width = 0;
    int precision = -1;
    std::size_t next = 0; // position just after the conversion
};

// Parses the conversion starting at the '%' at `at`; letter 0 means malformed.
constexpr conversion parse_conversion(std::string_view f, std::size_t at)
{
    conversion c;
    std::size_t i = at + 1;
    auto digits = [&](int& out) {
        bool any = false;
        out = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            out = out * 10 + (f[i++] - '0');
            any = true;
            if (out > 99) return false;
        }
        return any;
    };
    if (i < f.size() && f[i] >= '0' && f[i] <= '9' && !digits(c.width)) return c;
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (!digits(c.precision)) return c;
        if (c.precision > 20) return c;
    }
    if (i >= f.size()) return c;
    char l = f[i++];
    bool plain = c.width == 0 && c.precision < 0;
    bool ok = l == 'f' || (plain && (l == 'd' || l == 'c' || l == 's' || l == '%'));
    if (ok) c.letter = l;
    c.next = i;
    return c;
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

template <bool Read>
constexpr bool format_matches(std::string_view f, std::initializer_list<arg_kind> kinds)
{
    const arg_kind* arg = kinds.begin();
    for (std::size_t i = 0; i < f.size();) {
        if (f[i] != '%') { ++i; continue; }
        conversion c = parse_conversion(f, i);
        if (c.letter == 0) return false;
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

template <bool Read, class... Args>
struct checked_format {
    std::string_view text;

    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    consteval checked_format(const S& s) : text(s)
    {
        if constexpr (Read) {
            if (!format_matches<true>(text, {read_target<Args>::kind...})) format_does_not_match_its_arguments();
        } else {
            if (!format_matches<false>(text, {write_arg<Args>::kind...})) format_does_not_match_its_arguments();
        }
    }
};

} // namespace conframe::detail
