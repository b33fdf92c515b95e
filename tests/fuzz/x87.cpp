/*
 * Runs single operations on the host's x87 unit and reads back the result with its exception
 * flags, and forms and narrows typed real values there. run converts its operands, clears the
 * unit, performs the operation and takes the status word before converting results back.
 * typed_value and stored_single work directly on volatile long doubles.
 */
#include "x87.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz::x87 {

namespace {

using conframe::detail::ext80;

long double from_bits(ext80 v)
{
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &v.sig, 8);
    std::memcpy(raw + 8, &v.sign_exp, 2);
    long double x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

ext80 to_bits(long double x)
{
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof x);
    ext80 v;
    std::memcpy(&v.sig, raw, 8);
    std::memcpy(&v.sign_exp, raw + 8, 2);
    return v;
}

// fninit clears the exception flags and also resets the control word: exceptions masked, 64-bit
// significand, rounding to nearest.
void clear_state()
{
    asm volatile("fninit" ::: "memory");
}

unsigned exception_flags()
{
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status)::"memory");
    return status & 0x3Fu;
}

} // namespace

outcome run(operation op, ext80 a, ext80 b)
{
    // Volatile operands and results keep the loads and stores, and so the
    // operation, between the clearing and the reading of the status word.
    volatile long double x = from_bits(a), y = from_bits(b);
    // Results the chosen operation does not set stay zero, so the narrowing operations return a
    // zero value and the others a zero narrow.
    volatile long double r = 0;
    volatile float f = 0;
    volatile double d = 0;
    outcome o;
    clear_state();
    switch (op) {
    case operation::add: r = x + y; break;
    case operation::subtract: r = x - y; break;
    case operation::multiply: r = x * y; break;
    case operation::divide: r = x / y; break;
    case operation::square_root: {
        long double v = x;
        asm volatile("fsqrt" : "+t"(v));
        r = v;
        break;
    }
    case operation::to_single: f = static_cast<float>(x); break;
    case operation::to_double: d = static_cast<double>(x); break;
    }
    // The status bits are sticky, so they are taken before any later floating-point work can add
    // to them.
    o.flags = exception_flags();
    clear_state();
    o.value = to_bits(r);
    float fv = f;
    double dv = d;
    std::uint32_t fb;
    std::memcpy(&fb, &fv, 4);
    std::uint64_t db;
    std::memcpy(&db, &dv, 8);
    o.narrow = op == operation::to_single ? fb : db;
    return o;
}

namespace {

// The factor for bit b of the power (b from 3 to 12): 10^(2^b), exact up to
// 10^16, else the nearest extended value, except 10^128 and 10^256, which
// lie one and two units of the last place below it.
long double factor(int bit)
{
    long double nearest = std::strtold(("1e" + std::to_string(1L << bit)).c_str(), nullptr);
    if (bit == 7) return std::nextafterl(nearest, 0.0L);
    if (bit == 8) return std::nextafterl(std::nextafterl(nearest, 0.0L), 0.0L);
    return nearest;
}

long double power_of_ten(std::int64_t n)
{
    if (n > 4932) return INFINITY;
    static const long double small[8] = {1, 10, 100, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};
    // For n = 45 this starts at 10^5 and is multiplied by 10^8, then 10^32, with a rounding at
    // each step.
    volatile long double p = small[n % 8];
    for (int bit = 3; bit <= 12; ++bit)
        if (n & (std::int64_t{1} << bit)) p = p * factor(bit);
    return p;
}

} // namespace

// With k above 4932, m must not be zero, since zero times an infinite power is a NaN rather than
// zero.
long double typed_value(std::uint64_t m, std::int64_t k, bool& overflows)
{
    clear_state();
    volatile long double mv = static_cast<long double>(m);
    volatile long double p = power_of_ten(k < 0 ? -k : k);
    volatile long double v = k >= 0 ? mv * p : mv / p;
    // Only an infinity that arises in the last step counts; one already present in the power does
    // not.
    overflows = std::isinf(v) && !std::isinf(p);
    clear_state();
    return v;
}

std::uint32_t stored_single(long double v)
{
    const long double a = std::fabs(v);
    const std::uint32_t sign = std::signbit(v) ? 0x80000000u : 0u;
    std::uint32_t bits;
    if (a >= 0x1p128L) return sign | 0x7F800000u;
    if (a < 0x1p-149L) return sign;
    volatile long double x = v;
    volatile float f;
    // From 2^127 up the value is cut toward zero, so one just under 2^128 gives the largest finite
    // single, 0x7F7FFFFF, where rounding to nearest would give infinity. The rounding mode is set
    // back to nearest at once, because later conversions rely on it.
    if (a >= 0x1p127L) {
        std::fesetround(FE_TOWARDZERO);
        f = static_cast<float>(x);
        std::fesetround(FE_TONEAREST);
    } else {
        f = static_cast<float>(x);
    }
    float fv = f;
    std::memcpy(&bits, &fv, 4);
    return bits;
}

} // namespace fuzz::x87
