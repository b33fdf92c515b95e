// The grammar of a format's directives, read in one place: by the check of
// a format when the program is compiled, and by the formatted read and
// write when it runs. A directive is '%', an optional width, an optional
// '.' and precision, and a letter; "%%" stands for one '%'.
#pragma once

#include <cstddef>
#include <string_view>

namespace conframe::detail {

struct directive {
    char letter = 0;    // 'd', 'c', 's', 'f', '%', or 0 when the format ends first
    int width = 0;      // 0 when absent
    int precision = -1; // -1 when absent
    bool dot_without_digits = false;
    std::size_t next = 0; // position just after the directive
};

// Takes apart the directive at the '%' at `at`. It does not judge it: the
// check of a format does (format.h), and the read and the write take only
// formats that passed it. (A number of ten digits or more does not fit an
// int, and in the check that stops the compilation on its own.)
constexpr directive read_directive(std::string_view f, std::size_t at)
{
    directive d;
    std::size_t i = at + 1;
    auto number = [&] {
        int n = 0;
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) n = n * 10 + (f[i] - '0');
        return n;
    };
    d.width = number();
    if (i < f.size() && f[i] == '.') {
        const std::size_t digits = ++i;
        d.precision = number();
        d.dot_without_digits = i == digits;
    }
    if (i < f.size()) d.letter = f[i++];
    d.next = i;
    return d;
}

} // namespace conframe::detail
