// The pieces every extended operation is built from: the fields of an
// encoding, its class, the unpacked form, NaN propagation and the one
// rounding step.
#pragma once

#include "bits.h"

#include <conframe/detail/ext80.h>

#include <cstdint>

namespace conframe::detail {

constexpr std::int32_t exp_field(ext80 a) { return a.sign_exp & ext_exp_special; }

constexpr ext80 pack(bool sign, std::int32_t exp, std::uint64_t sig)
{
    return ext80{sig, static_cast<std::uint16_t>((sign ? unsigned{ext_sign_bit} : 0u) | static_cast<unsigned>(exp))};
}

constexpr ext80 zero_of(bool sign) { return pack(sign, 0, 0); }
constexpr ext80 infinity_of(bool sign) { return pack(sign, ext_exp_special, integer_bit); }

enum class ext_class {
    zero,
    denormal, // exponent field 0, nonzero significand (pseudo-denormals too)
    normal,
    infinity,
    quiet_nan,
    signaling_nan,
    unsupported // unnormal, pseudo-infinity, pseudo-NaN
};

// The class of an encoding. Out of line, one copy for all the operations
// (the size budget): they ask for it only in their special cases.
ext_class classify(ext80 a);

// NaNs and unsupported encodings: operands that make the operation deliver
// a NaN without looking at the other operand's value.
constexpr bool is_nan_like(ext_class c)
{
    return c == ext_class::quiet_nan || c == ext_class::signaling_nan || c == ext_class::unsupported;
}

// The two operands of a product or a quotient that are not both normal, as
// their special cases ask about them.
struct special_operands {
    ext_class a;
    ext_class b;

    bool nan_like() const { return is_nan_like(a) || is_nan_like(b); }
    bool denormal() const { return a == ext_class::denormal || b == ext_class::denormal; }
    bool a_infinite() const { return a == ext_class::infinity; }
    bool b_infinite() const { return b == ext_class::infinity; }
    bool a_zero() const { return a == ext_class::zero; }
    bool b_zero() const { return b == ext_class::zero; }
};

// Normal operands: the common case, with nothing to dispatch on and nothing
// raised before the arithmetic. The operations test it first, from the
// fields alone and with one branch, and classify only in the special cases
// they keep off the common path.
constexpr unsigned normal_bit(ext80 a)
{
    return static_cast<unsigned>(a.sig >> 63)
        & static_cast<unsigned>(static_cast<std::uint32_t>(exp_field(a)) - 1u < std::uint32_t{ext_exp_max_finite});
}
constexpr bool is_normal(ext80 a) { return normal_bit(a) != 0; }
constexpr bool both_normal(ext80 a, ext80 b) { return (normal_bit(a) & normal_bit(b)) != 0; }

// A finite nonzero value as sig * 2^(exp - ext_bias - 63) with bit 63 of sig
// set; exp drops below 1 for denormals.
struct unpacked {
    bool sign;
    std::int32_t exp;
    std::uint64_t sig;
};

constexpr unpacked unpack(ext80 a)
{
    const bool sign = ext_sign(a);
    // A denormal has the scale of exponent 1 without the integer bit.
    std::int32_t const exp = exp_field(a) == 0 ? 1 : exp_field(a);
    const int n = count_leading_zeros(a.sig);
    return unpacked{sign, exp - n, a.sig << n};
}

// The NaN an operation delivers when an operand is a NaN or unsupported.
// Raises fl_invalid for a signalling NaN or unsupported operand.
ext80 propagate_nan(ext80 a, ext80 b, unsigned& flags);
ext80 propagate_nan(ext80 a, unsigned& flags);

// The range and precision a value is rounded to, with exponents on the
// extended scale: the format's smallest normal exponent, its largest, and the
// number of significand bits kept.
struct binary_format {
    int precision;
    std::int32_t min_exp;
    std::int32_t max_exp;
};

inline constexpr binary_format extended_format{64, 1, ext_exp_max_finite};
inline constexpr binary_format double_format{double_bits::fraction_bits + 1, ext_bias - (double_bits::bias - 1),
                                             ext_bias + double_bits::bias};
inline constexpr binary_format single_format{single_bits::fraction_bits + 1, ext_bias - (single_bits::bias - 1),
                                             ext_bias + single_bits::bias};

// A value rounded to a format, still on the extended scale: sig has only the
// format's top `precision` bits; a subnormal result has exp == min_exp with
// bit 63 clear; infinity has exp == max_exp + 1.  sig == 0 is a zero.
struct rounded {
    bool sign;
    std::int32_t exp;
    std::uint64_t sig;
};

// The only rounding step: rounds sign * sig:extra * 2^(exp - ext_bias - 63)
// to the format, raising fl_inexact, fl_underflow (tiny after rounding and
// inexact) and fl_overflow.  Any sig:extra is accepted, normalized or not.
rounded round_to_format(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t extra, binary_format format,
                        rounding mode, unsigned& flags);

// round_to_format for extended results of arithmetic (to nearest), packed.
ext80 round_pack(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t extra, unsigned& flags);

} // namespace conframe::detail
