#include "x87.h"

#ifdef CONFRAME_TEST_HAVE_X87

#include <cstdlib>

namespace conframe::test::x87 {

namespace {

constexpr std::uint16_t nearest_control = 0x133F;
constexpr std::uint16_t truncating_control = 0x1F3F;
constexpr std::uint16_t exception_bits = 0x3F;
constexpr std::uint16_t stack_fault_bit = 0x40;

// A stack fault would mean a sequence below is wrong, not the arithmetic.
unsigned exceptions_of(std::uint16_t status)
{
    if ((status & stack_fault_bit) != 0) {
        std::abort();
    }
    return status & exception_bits;
}

} // namespace

// The second operand is loaded last, so it is st(0) and the first st(1).
// In AT&T syntax the popping reverse forms name the operation that computes
// st(1) op st(0), i.e. first op second; HardwareReferenceOrder pins this.
#define CONFRAME_X87_BINARY(name, instruction)                                                               \
    outcome<ext80> name(ext80 a, ext80 b)                                                                    \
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
        out.flags = exceptions_of(status);                                                                   \
        return out;                                                                                          \
    }

CONFRAME_X87_BINARY(add, "faddp")
CONFRAME_X87_BINARY(sub, "fsubrp")
CONFRAME_X87_BINARY(mul, "fmulp")
CONFRAME_X87_BINARY(div, "fdivrp")

#undef CONFRAME_X87_BINARY

outcome<ext80> sqrt(ext80 a)
{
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
    out.flags = exceptions_of(status);
    return out;
}

// The condition codes of fcompp: C2 unordered, C3 equal, C0 below.
outcome<int> compare(ext80 a, ext80 b)
{
    std::uint16_t status = 0;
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
    int const order = c2 ? 2 : c3 ? 0 : c0 ? -1 : 1;
    return outcome<int>{order, exceptions_of(status)};
}

outcome<std::uint32_t> to_f32(ext80 a, bool truncate)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<std::uint64_t> to_f64(ext80 a, bool truncate)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<std::int64_t> to_i64_trunc(ext80 a)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<ext80> from_f32(std::uint32_t bits)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<std::uint64_t> single_to_double(std::uint32_t bits)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<ext80> from_f64(std::uint64_t bits)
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
    out.flags = exceptions_of(status);
    return out;
}

outcome<ext80> from_i16(std::int16_t v)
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
    out.flags = exceptions_of(status);
    return out;
}

// The unit loads only signed 64-bit integers: a value of 2^63 or more loads
// as v - 2^64, and adding 2^64 back is exact.
outcome<ext80> from_u64(std::uint64_t v)
{
    static constexpr ext80 two_to_64{0x8000'0000'0000'0000u, 16383 + 64};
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
    out.flags = exceptions_of(status);
    return out;
}

} // namespace conframe::test::x87

#endif
