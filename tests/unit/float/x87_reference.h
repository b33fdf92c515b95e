/*
 * Runs x87 operations through inline assembly and returns each result with the exception bits
 * raised. A call resets the unit, loads a control word, pushes its operands, executes, and copies
 * the status word to memory, so no call inherits state from the one before. The status is read
 * before the final 80-bit store when the arithmetic or the load is under test, and after the store
 * when that store does the converting. Every sequence pops what it pushed.
 */
#ifndef CONFRAME_TESTS_UNIT_FLOAT_X87_REFERENCE_H
#define CONFRAME_TESTS_UNIT_FLOAT_X87_REFERENCE_H

// The host's x87 unit as the reference for the extended arithmetic: each
// operation starts from a freshly initialised unit with every exception
// masked, 64-bit precision and rounding to nearest (or truncation where the
// operation asks for it), and reports the status-word exception bits the
// operation left behind.

#if defined(__x86_64__) || defined(__i386__)
#define CONFRAME_TEST_HAVE_X87 1

#include "ext80_support.h"

#include <cstdint>

namespace conframe::test::x87 {

// The low six bits mask the exceptions, so a failing operation delivers its default result instead
// of trapping. 0x0300 selects the 64-bit significand, and the rounding field 0x0C00 is zero,
// meaning nearest with ties to even.
inline constexpr std::uint16_t nearest_control = 0x133F;
// Differs from nearest_control only in the rounding field, where both bits are set: 0x133F +
// 0x0C00 = 0x1F3F.
inline constexpr std::uint16_t truncating_control = 0x1F3F;
// Covers bits 0 to 5 of the status word; the stack-fault bit 0x40 and the condition codes above it
// are dropped.
inline constexpr unsigned exception_bits = 0x3F;

template <class T>
struct outcome {
    T value;
    unsigned flags;
};

// The second operand is loaded last, so it is st(0) and the first st(1).
// In AT&T syntax the popping reverse forms name the operation that computes
// st(1) op st(0), i.e. first op second; HardwareReferenceOrder pins this.
#define CONFRAME_X87_BINARY(name, instruction)                                                               \
    inline outcome<ext80> name(ext80 a, ext80 b)                                                             \
    {                                                                                                        \
        outcome<ext80> out{};                                                                                \
        std::uint16_t status = 0;                                                                            \
        asm volatile("fninit\n\t"                                                                            \
                     "fldcw %[control]\n\t"                                                                  \
                     "fldt %[a]\n\t"                                                                         \
                     "fldt %[b]\n\t" instruction "\n\t"                                                      \
                     "fnstsw %[status]\n\t"                                                                  \
                     "fstpt %[result]"                                                                       \
                     : [status] "=m"(status), [result] "=m"(out.value)                                       \
                     : [a] "m"(a), [b] "m"(b), [control] "m"(nearest_control)                                \
                     : "st", "st(1)");                                                                       \
        out.flags = status & exception_bits;                                                                 \
        return out;                                                                                          \
    }

// With a = 5 and b = 3, st(1) holds 5 and st(0) holds 3, so sub leaves 2, and the pop makes it
// st(0) for the store. Only sub and div depend on the operand order.
CONFRAME_X87_BINARY(add, "faddp")
CONFRAME_X87_BINARY(sub, "fsubrp")
CONFRAME_X87_BINARY(mul, "fmulp")
CONFRAME_X87_BINARY(div, "fdivrp")

#undef CONFRAME_X87_BINARY

inline outcome<ext80> sqrt(ext80 a)
{
    // An operand below zero gives the default NaN and the invalid bit, while -0 gives -0 and no
    // flag.
    outcome<ext80> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fsqrt\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [a] "m"(a), [control] "m"(nearest_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// -1, 0, +1 or 2 (unordered), from the condition codes of a signalling
// comparison of a with b.
inline outcome<int> compare(ext80 a, ext80 b)
{
    std::uint16_t status = 0;
    // b is pushed first so that a is st(0), the left side of fcompp; the binary operations load
    // the other way round. The instruction pops both operands, so nothing is left to discard.
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[b]\n\t"
                 "fldt %[a]\n\t"
                 "fcompp\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status)
                 : [a] "m"(a), [b] "m"(b), [control] "m"(nearest_control)
                 : "st", "st(1)");
    bool const c0 = (status & 0x0100) != 0;
    bool const c2 = (status & 0x0400) != 0;
    bool const c3 = (status & 0x4000) != 0;
    // An unordered result sets C0, C2 and C3 together, so C2 has to be tested first; testing C3
    // first would report a NaN as equal. Comparing 1 with 2 sets only C0 and yields -1, and 2 with
    // 1 sets none and yields 1.
    int const order = c2 ? 2 : c3 ? 0 : c0 ? -1 : 1;
    return outcome<int>{order, status & exception_bits};
}

// The store does the rounding, so a status read before it would miss overflow, underflow and
// inexact. For 2^128 both modes raise overflow and inexact, but nearest stores infinity
// (0x7F800000) and truncation the largest finite single (0x7F7FFFFF).
inline outcome<std::uint32_t> to_f32(ext80 a, bool truncate)
{
    outcome<std::uint32_t> out{};
    std::uint16_t status = 0;
    std::uint16_t const control = truncate ? truncating_control : nearest_control;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fstps %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [a] "m"(a), [control] "m"(control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// Rounds in the store, as to_f32 does: 1 + 2^-53 + 2^-63 becomes 1 + 2^-52 to nearest and 1 when
// truncating, inexact both times.
inline outcome<std::uint64_t> to_f64(ext80 a, bool truncate)
{
    outcome<std::uint64_t> out{};
    std::uint16_t status = 0;
    std::uint16_t const control = truncate ? truncating_control : nearest_control;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fstpl %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [a] "m"(a), [control] "m"(control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// fistpll rounds by the control word: truncation turns -2.7 into -2, where nearest would give -3.
// A NaN or an out-of-range value stores 0x8000000000000000 with invalid; -2^63 stores the same
// bits with no flag, so only the flags tell them apart.
inline outcome<std::int64_t> to_i64_trunc(ext80 a)
{
    outcome<std::int64_t> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fistpll %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [a] "m"(a), [control] "m"(truncating_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// Widening is exact, so a flag can only come from the operand itself: a subnormal sets denormal,
// and a signalling NaN sets invalid and comes back quiet.
inline outcome<ext80> from_f32(std::uint32_t bits)
{
    outcome<ext80> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "flds %[bits]\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [bits] "m"(bits), [control] "m"(nearest_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// A single loaded and stored as a double: the store is exact, so its flags
// are the load's.
inline outcome<std::uint64_t> single_to_double(std::uint32_t bits)
{
    outcome<std::uint64_t> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "flds %[bits]\n\t"
                 "fstpl %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [bits] "m"(bits), [control] "m"(nearest_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// Flags arise as in from_f32. The extended exponent range covers subnormal doubles, so 2^-1074
// comes out normalised, with the denormal bit set.
inline outcome<ext80> from_f64(std::uint64_t bits)
{
    outcome<ext80> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldl %[bits]\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [bits] "m"(bits), [control] "m"(nearest_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// Every 16-bit integer fits the 64-bit significand, so the load neither rounds nor raises a flag.
inline outcome<ext80> from_i16(std::int16_t v)
{
    outcome<ext80> out{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "filds %[v]\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(out.value)
                 : [v] "m"(v), [control] "m"(nearest_control)
                 : "st");
    out.flags = status & exception_bits;
    return out;
}

// The unit loads only signed 64-bit integers: a value of 2^63 or more loads
// as v - 2^64, and adding 2^64 back is exact.
inline outcome<ext80> from_u64(std::uint64_t v)
{
    static constexpr ext80 two_to_64 = ext_pow2(64);
    outcome<ext80> out{};
    std::uint16_t status = 0;
    if (v < 0x8000'0000'0000'0000u) {
        asm volatile("fninit\n\t"
                     "fldcw %[control]\n\t"
                     "fildll %[v]\n\t"
                     "fnstsw %[status]\n\t"
                     "fstpt %[result]"
                     : [status] "=m"(status), [result] "=m"(out.value)
                     : [v] "m"(v), [control] "m"(nearest_control)
                     : "st");
    } else {
        // For v = 2^64 - 1 the load gives -1, and the sum 2^64 - 1 needs all 64 significant bits,
        // so it is exact only under the full-precision control word.
        asm volatile("fninit\n\t"
                     "fldcw %[control]\n\t"
                     "fildll %[v]\n\t"
                     "fldt %[offset]\n\t"
                     "faddp\n\t"
                     "fnstsw %[status]\n\t"
                     "fstpt %[result]"
                     : [status] "=m"(status), [result] "=m"(out.value)
                     : [v] "m"(v), [offset] "m"(two_to_64), [control] "m"(nearest_control)
                     : "st", "st(1)");
    }
    out.flags = status & exception_bits;
    return out;
}

} // namespace conframe::test::x87

#endif
#endif
