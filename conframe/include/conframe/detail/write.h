// The formatted write as the frame implements it: the arguments, already in
// the form their conversions take, and the calls print() makes.
#pragma once

#include <conframe/format.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conframe::detail {

// One argument of a formatted write. A real arrives as the bits of a
// double and brings its own converter, so that programs without reals
// carry no real-number code.
struct write_value {
    arg_kind kind;
    std::int16_t integer = 0;
    const char* text = nullptr;
    std::uint64_t real_bits = 0;
    std::size_t (*format_real)(std::uint64_t bits, int precision, char* out) = nullptr;
};

enum class handle : int { standard_output = 1, standard_error = 2 };

int write_formatted(handle h, std::string_view format, const write_value* values, std::size_t count);
// A format without conversions, whose only '%' are "%%": its text, each
// "%%" written as one '%'. A program that prints no value links only this.
int write_text(handle h, std::string_view format);

// The fixed-point text of a double for "%w.pf": the converter of a real.
std::size_t format_fixed(std::uint64_t double_bits, int precision, char* out);

} // namespace conframe::detail
