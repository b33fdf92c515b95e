/*
 * Builds extended values from their fields or from a power of two, and turns values and flags into
 * text, so that tests compare exact encodings and a failure prints them readably.
 */
#ifndef CONFRAME_TESTS_UNIT_FLOAT_EXT80_SUPPORT_H
#define CONFRAME_TESTS_UNIT_FLOAT_EXT80_SUPPORT_H

// Building, naming and comparing extended values in tests.

#include <conframe/detail/ext80.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace conframe::test {

using detail::ext80;

inline constexpr int ext_bias = 16383;

// sign, biased exponent field and significand, as the encoding holds them.
constexpr ext80 ext(bool negative, int exp_field, std::uint64_t sig)
{
    // Nothing is masked: exp_field must lie in 0 to 0x7FFF, or it would spill into the sign bit.
    return ext80{sig, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exp_field)};
}

// +-2^e * (sig / 2^63) for a normal value.
constexpr ext80 ext_pow2(int e, std::uint64_t sig = 0x8000'0000'0000'0000u, bool negative = false)
{
    // Needs e from -16382 to 16383 and a significand with its integer bit set.
    return ext(negative, ext_bias + e, sig);
}

constexpr bool same_bits(ext80 a, ext80 b) { return a.sig == b.sig && a.sign_exp == b.sign_exp; }

inline std::string hex(ext80 a)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(a.sign_exp),
                  static_cast<unsigned long long>(a.sig));
    return text;
}

inline std::string hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(v));
    return text;
}

inline std::string flag_names(unsigned flags)
{
    // Indexed by bit number, so the order must follow the fl_ constants; bits above 5 are ignored.
    static char const* const names[] = {"invalid", "denormal", "divzero", "overflow", "underflow", "inexact"};
    std::string text;
    for (unsigned bit = 0; bit < 6; ++bit) {
        if ((flags & (1u << bit)) != 0) {
            text += text.empty() ? "" : "|";
            text += names[bit];
        }
    }
    return text.empty() ? "none" : text;
}

} // namespace conframe::test

#endif
