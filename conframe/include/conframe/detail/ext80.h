// The 80-bit extended type in software: every intermediate result of the
// floating-point programs is one of these.
//
// All functions are pure: they return the default result of the operation
// (what a processor delivers with every exception masked) and OR the conditions
// that occurred into `flags`.  They never stop; deciding which conditions end
// a program is the caller's business.
//
// Arithmetic rounds to the 64-bit significand, to nearest with ties to even,
// with gradual underflow below 2^-16382.  A result is tiny when it lies
// below 2^-16382 after rounding with an unbounded exponent; fl_underflow is
// raised when it is tiny and inexact.  A denormal operand is used at its
// exact value and raises fl_denormal, unless the operation is invalid or a
// division by zero.
//
// NaNs: a signalling NaN operand raises fl_invalid and is delivered quieted.
// Of two NaN operands the one with the larger significand wins, the quiet
// bit included, so a quiet NaN beats a signalling one; on equal
// significands the positive one wins.  An invalid operation delivers
// `ext_indefinite`.
//
// Encodings that no operation produces (unnormals, pseudo-NaNs and
// pseudo-infinities) are invalid operands: the operation raises fl_invalid
// and delivers `ext_indefinite`.  A pseudo-denormal (exponent field 0 with
// the integer bit set) is read at its value, as a denormal.
#pragma once

#include <conframe/detail/encoding.h>

#include <cstdint>

namespace conframe::detail {

// Bit 15 of sign_exp is the sign, bits 0-14 the exponent biased by 16383;
// sig carries the explicit integer bit in bit 63.
struct ext80 {
    std::uint64_t sig;
    std::uint16_t sign_exp;
};

// Conditions, in the bit order of the x87 status word.
enum : unsigned {
    fl_invalid = 1u,
    fl_denormal = 2u,
    fl_divzero = 4u,
    fl_overflow = 8u,
    fl_underflow = 16u,
    fl_inexact = 32u
};

enum class rounding { nearest_even, toward_zero };

inline constexpr ext80 ext_positive_zero{0, 0x0000};
inline constexpr ext80 ext_positive_infinity{integer_bit, ext_exp_special};
inline constexpr ext80 ext_max_finite{0xFFFF'FFFF'FFFF'FFFFu, ext_exp_max_finite};
// The result of every invalid operation.
inline constexpr ext80 ext_indefinite{integer_bit | quiet_bit, ext_sign_bit | ext_exp_special};

constexpr bool ext_sign(ext80 a) { return (a.sign_exp & ext_sign_bit) != 0; }

// Flags: invalid (NaN or unsupported operand, inf - inf), denormal, overflow,
// underflow, inexact.
ext80 ext_add(ext80 a, ext80 b, unsigned& flags);
ext80 ext_sub(ext80 a, ext80 b, unsigned& flags);
// Flags: invalid (also 0 * inf), denormal, overflow, underflow, inexact.
ext80 ext_mul(ext80 a, ext80 b, unsigned& flags);
// Flags: invalid (also 0/0, inf/inf), divzero (finite nonzero / 0),
// denormal, overflow, underflow, inexact.
ext80 ext_div(ext80 a, ext80 b, unsigned& flags);
// Flags: invalid (also any value below zero; sqrt(-0) is -0), denormal,
// inexact.
ext80 ext_sqrt(ext80 a, unsigned& flags);

// Sign flip only, also for zero and NaN; no flags.
constexpr ext80 ext_neg(ext80 a) { return ext80{a.sig, static_cast<std::uint16_t>(a.sign_exp ^ ext_sign_bit)}; }
// Sign cleared, also for zero and NaN; no flags.
constexpr ext80 ext_abs(ext80 a) { return ext80{a.sig, static_cast<std::uint16_t>(a.sign_exp & ext_exp_special)}; }

// -1 when a < b, 0 when equal (+0 equals -0), +1 when a > b, 2 when
// unordered.  Signalling comparison: any NaN operand raises fl_invalid.
// Also raises fl_denormal.
int ext_compare(ext80 a, ext80 b, unsigned& flags);

// Exact widening.  A subnormal raises fl_denormal; a signalling NaN raises
// fl_invalid and is delivered quieted; NaN payloads are kept.
ext80 ext_from_f32(std::uint32_t bits, unsigned& flags);
ext80 ext_from_f64(std::uint64_t bits, unsigned& flags);
// Exact; zero is +0.
ext80 ext_from_i16(std::int16_t v);
ext80 ext_from_u64(std::uint64_t v);

// One rounding to the narrower format.  A finite value that rounds beyond the
// format's range overflows (fl_overflow | fl_inexact) to infinity, or to the
// largest finite value when rounding toward zero; tiny results underflow
// gradually (fl_underflow when also inexact).  Infinities are kept; NaNs keep
// their sign and the top of their payload and are delivered quiet
// (fl_invalid for a signalling one).  Never raises fl_denormal: an extended
// denormal simply underflows.
std::uint32_t ext_to_f32(ext80 a, rounding r, unsigned& flags);
std::uint64_t ext_to_f64(ext80 a, rounding r, unsigned& flags);

// A single as a double: what widening it to extended and narrowing that to
// double give, value and flags, without the rounding step.
std::uint64_t f64_from_f32(std::uint32_t bits, unsigned& flags);

// Truncation toward zero; fl_inexact when a fraction is dropped.  A NaN, an
// infinity or a value outside -2^63 .. 2^63-1 raises fl_invalid and gives
// INT64_MIN, the integer indefinite.
std::int64_t ext_to_i64_trunc(ext80 a, unsigned& flags);

} // namespace conframe::detail
