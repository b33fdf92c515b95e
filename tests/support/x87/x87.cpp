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

// One value loaded and stored again under `control`: the load, the store or
// both are the operation. Loading or storing an extended value is exact and
// raises nothing, so the flags are those of the conversion.
#define CONFRAME_X87_MOVE(name, In, Out, load, store)                                                        \
    outcome<Out> name(In in, std::uint16_t control)                                                          \
    {                                                                                                        \
        outcome<Out> out{};                                                                                  \
        std::uint16_t status = 0;                                                                            \
        asm volatile("fninit\n\t"                                                                            \
                     "fldcw %[control]\n\t" load " %[in]\n\t" store " %[result]\n\t"                        \
                     "fnstsw %[status]"                                                                      \
                     : [status] "=m"(status), [result] "=m"(out.value)                                       \
                     : [in] "m"(in), [control] "m"(control)                                                  \
                     : "st");                                                                                \
        out.flags = exceptions_of(status);                                                                   \
        return out;                                                                                          \
    }

namespace {

CONFRAME_X87_MOVE(ext_to_f32, ext80, std::uint32_t, "fldt", "fstps")
CONFRAME_X87_MOVE(ext_to_f64, ext80, std::uint64_t, "fldt", "fstpl")
CONFRAME_X87_MOVE(ext_to_i64, ext80, std::int64_t, "fldt", "fistpll")
CONFRAME_X87_MOVE(f32_to_ext, std::uint32_t, ext80, "flds", "fstpt")
CONFRAME_X87_MOVE(f32_to_f64, std::uint32_t, std::uint64_t, "flds", "fstpl")
CONFRAME_X87_MOVE(f64_to_ext, std::uint64_t, ext80, "fldl", "fstpt")
CONFRAME_X87_MOVE(i16_to_ext, std::int16_t, ext80, "filds", "fstpt")

} // namespace

#undef CONFRAME_X87_MOVE

outcome<std::uint32_t> to_f32(ext80 a, bool truncate)
{
    return ext_to_f32(a, truncate ? truncating_control : nearest_control);
}

outcome<std::uint64_t> to_f64(ext80 a, bool truncate)
{
    return ext_to_f64(a, truncate ? truncating_control : nearest_control);
}

outcome<std::int64_t> to_i64_trunc(ext80 a) { return ext_to_i64(a, truncating_control); }
outcome<ext80> from_f32(std::uint32_t bits) { return f32_to_ext(bits, nearest_control); }
outcome<std::uint64_t> single_to_double(std::uint32_t bits) { return f32_to_f64(bits, nearest_control); }
outcome<ext80> from_f64(std::uint64_t bits) { return f64_to_ext(bits, nearest_control); }
outcome<ext80> from_i16(std::int16_t v) { return i16_to_ext(v, nearest_control); }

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
