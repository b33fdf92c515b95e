/*
 * Evaluates one table operation on the host's x87 unit and returns its result and exception flags
 * in the table's form. x87_evaluate unpacks the operands and picks a helper; the helper resets the
 * unit, loads a control word, runs a short instruction sequence and saves the status word. Each
 * helper passes that word through exceptions_of, which stops the program on a stack fault and
 * otherwise keeps the six exception bits. Because every helper starts with a reset, calls may come
 * in any order.
 */
#include "x87_evaluate.h"

#if !defined(__x86_64__)
#error "the x87 evaluation needs an x86-64 host"
#endif

#include <cstdlib>

namespace conframe::test::float_table {

namespace {

using detail::ext80;

// Precision control 64 bits, all six exceptions masked; rounding to nearest,
// or toward zero.
constexpr std::uint16_t control_nearest = 0x037F;
// Adds 0x0C00, both rounding bits, to control_nearest: 0x037F + 0x0C00 = 0x0F7F. Masks and
// precision stay the same.
constexpr std::uint16_t control_toward_zero = 0x0F7F;
constexpr std::uint16_t exception_bits = 0x3F;
// The unit sets this bit together with the invalid bit when a push finds no free register or an
// operand register is empty. Masking with exception_bits alone would make that look like an
// invalid operation.
constexpr std::uint16_t stack_fault_bit = 0x40;

// A stack fault would mean the sequence below is wrong, not the arithmetic.
unsigned exceptions_of(std::uint16_t status)
{
    if ((status & stack_fault_bit) != 0) {
        std::abort();
    }
    return status & exception_bits;
}

// The loads of an extended value raise nothing, whatever it holds, so every
// flag comes from the operation itself.  With a in st(0) and b in st(1) the
// forms with st(0) as destination compute a op b.
#define CONFRAME_X87_BINARY(function, instruction)                                                           \
    outcome function(ext80 a, ext80 b)                                                                       \
    {                                                                                                        \
        ext80 result{};                                                                                      \
        std::uint16_t status = 0;                                                                            \
        asm volatile("fninit\n\t"                                                                            \
                     "fldcw %[control]\n\t"                                                                  \
                     "fldt %[b]\n\t"                                                                         \
                     "fldt %[a]\n\t" instruction " %%st(1), %%st\n\t"                                         \
                     "fnstsw %[status]\n\t"                                                                  \
                     "fstpt %[result]\n\t"                                                                   \
                     "fstp %%st(0)"                                                                          \
                     : [status] "=m"(status), [result] "=m"(result)                                          \
                     : [a] "m"(a), [b] "m"(b), [control] "m"(control_nearest)                                \
                     : "st", "st(1)");                                                                       \
        return outcome{of_ext(result), exceptions_of(status)};                                               \
    }

// Each instruction replaces st(0) with a op b and leaves b in st(1). The first store pops the
// result and the closing fstp drops b, so the stack ends empty. For a = 1 and b = 4, x87_div gives
// 0.25; for b = 0 it gives infinity with the divide-by-zero bit 0x04.
CONFRAME_X87_BINARY(x87_add, "fadd")
CONFRAME_X87_BINARY(x87_sub, "fsub")
CONFRAME_X87_BINARY(x87_mul, "fmul")
CONFRAME_X87_BINARY(x87_div, "fdiv")

#undef CONFRAME_X87_BINARY

outcome x87_sqrt(ext80 a)
{
    // fsqrt works in place on st(0), so a single pop empties the stack. An operand below zero
    // gives the default NaN and invalid; -0 gives -0 without a flag.
    ext80 result{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fsqrt\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [a] "m"(a), [control] "m"(control_nearest)
                 : "st");
    return outcome{of_ext(result), exceptions_of(status)};
}

// The signalling comparison, read from the integer flags: unordered sets all
// three, equal ZF, below CF.
outcome x87_compare(ext80 a, ext80 b)
{
    std::uint16_t status = 0;
    bool zero = false;
    bool parity = false;
    bool carry = false;
    // fcomip compares a in st(0) with b in st(1) and pops a; fstp then drops b. Neither fstp nor
    // fnstsw changes the integer flags, so the three conditions still describe the comparison when
    // the block ends.
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[b]\n\t"
                 "fldt %[a]\n\t"
                 "fcomip %%st(1), %%st\n\t"
                 "fstp %%st(0)\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), "=@ccz"(zero), "=@ccp"(parity), "=@ccc"(carry)
                 : [a] "m"(a), [b] "m"(b), [control] "m"(control_nearest)
                 : "st", "st(1)");
    // Parity is tested first because a NaN operand also sets zero and carry, and would otherwise
    // pass for equal. Comparing 1 with 2 sets only carry and gives -1.
    int const order = parity ? 2 : zero ? 0 : carry ? -1 : 1;
    // Stored as 64-bit two's complement, so -1 becomes sixteen F digits and matches any other
    // outcome that encodes the ordering the same way.
    return outcome{value{static_cast<std::uint64_t>(static_cast<std::int64_t>(order)), 0}, exceptions_of(status)};
}

// The status is taken after the load, the step that can raise a flag: denormal for a subnormal,
// invalid for a signalling NaN, which is also made quiet. The value itself widens exactly.
outcome x87_from_f32(std::uint32_t bits)
{
    ext80 result{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "flds %[bits]\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [bits] "m"(bits), [control] "m"(control_nearest)
                 : "st");
    return outcome{of_ext(result), exceptions_of(status)};
}

// As for a single, the widening is exact; even the smallest subnormal, 2^-1074, becomes a
// normalised extended value, with the denormal bit set.
outcome x87_from_f64(std::uint64_t bits)
{
    ext80 result{};
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldl %[bits]\n\t"
                 "fnstsw %[status]\n\t"
                 "fstpt %[result]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [bits] "m"(bits), [control] "m"(control_nearest)
                 : "st");
    return outcome{of_ext(result), exceptions_of(status)};
}

// The caller's control word decides the rounding, which happens in fstps, so the status must be
// read after that store. A value of 1 + 2^-24 + 2^-63 gives 1 + 2^-23 to nearest and 1 toward
// zero, both inexact.
outcome x87_to_f32(ext80 a, std::uint16_t control)
{
    std::uint32_t result = 0;
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fstps %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [a] "m"(a), [control] "m"(control)
                 : "st");
    return outcome{value{result, 0}, exceptions_of(status)};
}

// Works like x87_to_f32 with a 64-bit store. For 2^1024, nearest gives infinity and toward zero
// the largest finite double, with overflow and inexact in both cases.
outcome x87_to_f64(ext80 a, std::uint16_t control)
{
    std::uint64_t result = 0;
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fstpl %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [a] "m"(a), [control] "m"(control)
                 : "st");
    return outcome{value{result, 0}, exceptions_of(status)};
}

// The integer store under the truncating control word, as a compiler of the
// era did it, rather than the later truncating store instruction.
outcome x87_to_i64_trunc(ext80 a)
{
    // Unsigned storage receives the two's-complement bits unchanged: -2.7 is stored as -2, sixteen
    // digits ending in E, with inexact. A NaN or an out-of-range operand stores 0x8000000000000000
    // with invalid.
    std::uint64_t result = 0;
    std::uint16_t status = 0;
    asm volatile("fninit\n\t"
                 "fldcw %[control]\n\t"
                 "fldt %[a]\n\t"
                 "fistpll %[result]\n\t"
                 "fnstsw %[status]"
                 : [status] "=m"(status), [result] "=m"(result)
                 : [a] "m"(a), [control] "m"(control_toward_zero)
                 : "st");
    return outcome{value{result, 0}, exceptions_of(status)};
}

} // namespace

// The unary operations ignore b. Conversions from single or double read the raw encoding in
// a.bits, the single from its low 32 bits; the other operations rebuild extended operands with
// as_ext.
outcome x87_evaluate(operation op, value a, value b)
{
    switch (op) {
    case operation::add:
        return x87_add(as_ext(a), as_ext(b));
    case operation::sub:
        return x87_sub(as_ext(a), as_ext(b));
    case operation::mul:
        return x87_mul(as_ext(a), as_ext(b));
    case operation::div:
        return x87_div(as_ext(a), as_ext(b));
    case operation::sqrt:
        return x87_sqrt(as_ext(a));
    case operation::compare:
        return x87_compare(as_ext(a), as_ext(b));
    case operation::from_f32:
        return x87_from_f32(static_cast<std::uint32_t>(a.bits));
    case operation::from_f64:
        return x87_from_f64(a.bits);
    case operation::to_f32:
        return x87_to_f32(as_ext(a), control_nearest);
    case operation::to_f32_toward_zero:
        return x87_to_f32(as_ext(a), control_toward_zero);
    case operation::to_f64:
        return x87_to_f64(as_ext(a), control_nearest);
    case operation::to_f64_toward_zero:
        return x87_to_f64(as_ext(a), control_toward_zero);
    case operation::to_i64_trunc:
        return x87_to_i64_trunc(as_ext(a));
    }
    // Reached only if op holds a value outside the enumeration, since every enumerator returns
    // above.
    std::abort();
}

} // namespace conframe::test::float_table
