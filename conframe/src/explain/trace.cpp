#include "explain/trace.h"

#include "explain/decimal_expansion.h"
#include "explain/variables.h"
#include "platform/platform.h"

#include <cstddef>

namespace conframe::detail::explain::trace {

namespace {

constexpr std::size_t buffer_size = 4096;
char buffer[buffer_size];
std::size_t held = 0;
// No handle named, one that is not open, or one whose reader has gone,
// takes nothing more.
int trace_handle = -1;
bool lost = false;
bool first_member = true;
constinit where last;

const char* format_name(format f)
{
    switch (f) {
    case format::extended: return "extended";
    case format::double_format: return "double";
    case format::single: return "single";
    case format::integer: return "int";
    case format::character: return "char";
    }
    return "int";
}

// Hex digits of the bit pattern: 20 for an extended value (sign and
// exponent, then the significand), 16, 8, 4 and 2 for the others.
void hex_digits(std::uint64_t bits, int count)
{
    for (int i = count - 1; i >= 0; --i) raw("0123456789ABCDEF"[(bits >> (4 * i)) & 0xF]);
}

void bit_pattern(value v)
{
    raw("0x");
    switch (v.kind) {
    case format::extended:
        hex_digits(v.top, 4);
        hex_digits(v.bits, 16);
        break;
    case format::double_format: hex_digits(v.bits, 16); break;
    case format::single: hex_digits(v.bits, 8); break;
    case format::integer: hex_digits(v.bits, 4); break;
    case format::character: hex_digits(v.bits, 2); break;
    }
}

} // namespace

void write_to(int handle) { trace_handle = handle; }

void raw(char c)
{
    if (held == buffer_size) flush();
    buffer[held++] = c;
}

void raw(std::string_view s)
{
    for (char c : s) raw(c);
}

// A trace handle whose reader has gone, or a file at the host's size limit,
// must fail the write, not end the run. Standard output and error, where a
// signal could matter, ignore both already wherever they could raise one.
void flush()
{
    static bool signals_ignored = false;
    if (trace_handle >= 0 && !lost && held > 0) {
        if (!signals_ignored) platform::ignore_write_signals();
        signals_ignored = true;
        if (platform::write_all(trace_handle, buffer, held) != held) lost = true;
    }
    held = 0;
}

where last_place() { return last; }

void begin(where at, const char* op)
{
    settle_declarations(at);
    last = at;
    raw("{\"line\":");
    first_member = true;
    number(at.line);
    raw(",\"column\":");
    number(at.column);
    first_member = false;
    key("op");
    text(op);
}

void key(const char* name)
{
    if (!first_member) raw(',');
    first_member = false;
    raw('"');
    raw(name);
    raw("\":");
}

// Each byte is the character of the same number, so that any byte a
// program reads or writes, 128 to 255 included, stays one character.
void text(std::string_view bytes)
{
    raw('"');
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            raw('\\');
            raw(ch);
        } else if (c == '\n') {
            raw("\\n");
        } else if (c == '\r') {
            raw("\\r");
        } else if (c == '\t') {
            raw("\\t");
        } else if (c < 0x20 || c >= 0x7F) {
            raw("\\u00");
            hex_digits(c, 2);
        } else {
            raw(ch);
        }
    }
    raw('"');
}

void number(std::int64_t n)
{
    char digits[20];
    int count = 0;
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do digits[count++] = static_cast<char>('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    if (n < 0) raw('-');
    while (count > 0) raw(digits[--count]);
}

void boolean(bool b) { raw(b ? "true" : "false"); }

void null() { raw("null"); }

void value_of(value v)
{
    raw("{\"format\":\"");
    raw(format_name(v.kind));
    raw("\",\"decimal\":\"");
    exact_decimal(v);
    raw("\",\"hex\":\"");
    bit_pattern(v);
    raw("\"}");
}

void conditions(unsigned flags)
{
    static constexpr struct {
        unsigned flag;
        const char* name;
    } names[] = {{fl_invalid, "invalid"},   {fl_denormal, "denormal"},   {fl_divzero, "divide-by-zero"},
                 {fl_overflow, "overflow"}, {fl_underflow, "underflow"}, {fl_inexact, "inexact"}};
    key("flags");
    raw('[');
    bool first = true;
    for (const auto& n : names) {
        if ((flags & n.flag) == 0) continue;
        if (!first) raw(',');
        first = false;
        text(n.name);
    }
    raw(']');
    key("exact");
    boolean((flags & fl_inexact) == 0);
}

void end() { raw("}\n"); }

void open_object()
{
    raw('{');
    first_member = true;
}

void close_object()
{
    raw('}');
    first_member = false;
}

} // namespace conframe::detail::explain::trace
