/*
 * Turns table rows into text and back. Both directions are driven by the signature of the
 * operation, which gives its name, how many operands it takes and how operands and result are
 * written. parse_row splits a line into fields and hands each to the parser for its kind, while
 * format_row builds the same layout from the matching formatters. A change to one direction needs
 * the same change in the other, or stored rows no longer read back as written.
 */
#include "table_row.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace conframe::test::float_table {

namespace {

// Entries must stand in the order of the operation enumerators, because signature_of uses the
// enumerator's value as the index. After the name come the operand count, the kind of the operands
// and the kind of the result.
constexpr std::array<signature, 13> all_signatures{{
    {operation::add, "add", 2, kind::ext, kind::ext},
    {operation::sub, "sub", 2, kind::ext, kind::ext},
    {operation::mul, "mul", 2, kind::ext, kind::ext},
    {operation::div, "div", 2, kind::ext, kind::ext},
    {operation::sqrt, "sqrt", 1, kind::ext, kind::ext},
    {operation::compare, "compare", 2, kind::ext, kind::order},
    {operation::from_f32, "from_f32", 1, kind::f32, kind::ext},
    {operation::from_f64, "from_f64", 1, kind::f64, kind::ext},
    {operation::to_f32, "to_f32", 1, kind::ext, kind::f32},
    {operation::to_f32_toward_zero, "to_f32_rz", 1, kind::ext, kind::f32},
    {operation::to_f64, "to_f64", 1, kind::ext, kind::f64},
    {operation::to_f64_toward_zero, "to_f64_rz", 1, kind::ext, kind::f64},
    {operation::to_i64_trunc, "to_i64_trunc", 1, kind::ext, kind::i64},
}};

constexpr std::string_view flag_letters = "IDZOUP";
// Indexed by order + 1 for -1, 0 and 1; the last name stands for unordered.
constexpr std::array<std::string_view, 4> order_names{"lt", "eq", "gt", "un"};

[[noreturn]] void reject(std::string_view line, char const* why)
{
    std::string text(why);
    text.append(": '").append(line).append("'");
    throw std::invalid_argument(text);
}

std::vector<std::string_view> split_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t const start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last field has no blank after it, so the search gives npos, and min turns that into
        // the end of the line.
        std::size_t const end = std::min(line.find_first_of(" \t\r", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// Takes exactly the given number of digits, so a shortened field is refused rather than read as a
// smaller number. The end check catches a bad character later on: from_chars stops at the G of
// 3F80000G and still reports success.
bool parse_hex(std::string_view text, std::size_t digits, std::uint64_t& out)
{
    if (text.size() != digits) {
        return false;
    }
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<value> parse_value(kind k, std::string_view text)
{
    std::uint64_t bits = 0;
    switch (k) {
    case kind::ext: {
        std::uint64_t high = 0;
        // Four digits, a colon and sixteen digits make 21 characters. The length is tested first,
        // which keeps text[4] and the substr calls in range.
        if (text.size() != 21 || text[4] != ':' || !parse_hex(text.substr(0, 4), 4, high)
            || !parse_hex(text.substr(5), 16, bits)) {
            return std::nullopt;
        }
        return value{bits, static_cast<std::uint16_t>(high)};
    }
    case kind::f32:
        return parse_hex(text, 8, bits) ? std::optional<value>(value{bits, 0}) : std::nullopt;
    case kind::f64:
    case kind::i64:
        return parse_hex(text, 16, bits) ? std::optional<value>(value{bits, 0}) : std::nullopt;
    case kind::order:
        for (std::size_t i = 0; i < order_names.size(); ++i) {
            if (text == order_names[i]) {
                // Index 0 (lt) gives -1, stored as 64 one bits; eq gives 0, gt gives 1 and un
                // gives 2.
                return value{i == 3 ? 2u : static_cast<std::uint64_t>(static_cast<std::int64_t>(i) - 1), 0};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<unsigned> parse_flags(std::string_view text)
{
    if (text == "-") {
        return 0u;
    }
    unsigned flags = 0;
    for (char const c : text) {
        std::size_t const bit = flag_letters.find(c);
        // A repeated letter is refused, so PP fails. Letters may come in any order, but
        // format_flags writes them back in the order of flag_letters.
        if (bit == std::string_view::npos || (flags & (1u << bit)) != 0) {
            return std::nullopt;
        }
        flags |= 1u << bit;
    }
    return text.empty() ? std::nullopt : std::optional<unsigned>(flags);
}

std::string hex_digits(std::uint64_t bits, int digits)
{
    char text[20];
    // The width is a minimum filled with zeros: 0x7F at 4 digits gives 007F. A 64-bit value needs
    // at most 16 digits and the terminator, which fits the buffer.
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(bits));
    return text;
}

} // namespace

std::span<signature const> signatures() { return all_signatures; }

signature const& signature_of(operation op)
{
    return all_signatures[static_cast<std::size_t>(op)];
}

value of_ext(detail::ext80 x) { return value{x.sig, x.sign_exp}; }

detail::ext80 as_ext(value v) { return detail::ext80{v.bits, v.high}; }

std::string format_value(kind k, value v)
{
    switch (k) {
    case kind::ext: {
        std::string text = hex_digits(v.high, 4);
        text.append(":").append(hex_digits(v.bits, 16));
        return text;
    }
    case kind::f32:
        return hex_digits(v.bits, 8);
    case kind::f64:
    case kind::i64:
        return hex_digits(v.bits, 16);
    case kind::order: {
        auto const order = static_cast<std::int64_t>(v.bits);
        // The cast back to signed turns 64 one bits into -1, hence index 0 and lt. Anything
        // outside -1 to 1, such as the 2 that parse_value stores, is written as un.
        return order >= -1 && order <= 1 ? std::string(order_names[static_cast<std::size_t>(order + 1)])
                                         : std::string(order_names[3]);
    }
    }
    return "?";
}

std::string format_flags(unsigned flags)
{
    std::string text;
    for (std::size_t bit = 0; bit < flag_letters.size(); ++bit) {
        if ((flags & (1u << bit)) != 0) {
            text += flag_letters[bit];
        }
    }
    return text.empty() ? "-" : text;
}

std::string format_outcome(operation op, outcome const& o)
{
    std::string text = format_value(signature_of(op).result, o.result);
    text.append(" ").append(format_flags(o.flags));
    return text;
}

std::string format_row(row const& r)
{
    signature const& s = signature_of(r.op);
    std::string text(s.name);
    // Pads the name to a fixed column. The longest name, to_i64_trunc, has 12 characters, so one
    // blank is left to separate it from the operand; a name of 13 or more would run into it or be
    // cut.
    text.resize(13, ' ');
    text += format_value(s.operand, r.a);
    if (s.operands == 2) {
        text.append(" ").append(format_value(s.operand, r.b));
    }
    text.append(" ").append(format_outcome(r.op, r.expected));
    return text;
}

std::optional<row> parse_row(std::string_view line)
{
    std::vector<std::string_view> const fields = split_fields(line);
    if (fields.empty() || fields.front().starts_with('#')) {
        return std::nullopt;
    }
    signature const* found = nullptr;
    for (signature const& s : all_signatures) {
        if (s.name == fields.front()) {
            found = &s;
        }
    }
    if (found == nullptr) {
        reject(line, "unknown operation");
    }
    // The name, the result and the flags make the three extra fields: a line for add has five, one
    // for sqrt has four.
    if (fields.size() != static_cast<std::size_t>(found->operands) + 3) {
        reject(line, "wrong number of fields");
    }
    row r;
    r.op = found->op;
    auto const a = parse_value(found->operand, fields[1]);
    // A unary operation gets a zero b, so the check below fails only on fields that were really
    // read.
    auto const b = found->operands == 2 ? parse_value(found->operand, fields[2]) : std::optional<value>(value{});
    // Counted from the end, since the result's place from the front depends on the number of
    // operands.
    auto const result = parse_value(found->result, fields[fields.size() - 2]);
    auto const flags = parse_flags(fields.back());
    if (!a || !b || !result || !flags) {
        reject(line, "malformed field");
    }
    r.a = *a;
    r.b = *b;
    r.expected = outcome{*result, *flags};
    return r;
}

} // namespace conframe::test::float_table
