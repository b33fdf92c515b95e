/*
 * Forms the value of typed digits with the test's x87 operations on ext80 values, then narrows it
 * to a single's bits. typed_value builds a power of ten from power_of_ten and factor and applies
 * it in one multiplication or division.
 */
#include "reading_arithmetic.h"

#include "x87.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz::reading {

namespace {

namespace x87 = conframe::test::x87;
using conframe::detail::ext80;

// Only the first ten bytes carry the value: eight of significand, then two of sign and exponent.
ext80 bits_of(long double x)
{
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof x);
    ext80 v;
    std::memcpy(&v.sig, raw, 8);
    std::memcpy(&v.sign_exp, raw + 8, 2);
    return v;
}

long double value_of(ext80 v)
{
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &v.sig, 8);
    std::memcpy(raw + 8, &v.sign_exp, 2);
    long double x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

bool is_infinite(ext80 v) { return (v.sign_exp & 0x7FFFu) == 0x7FFFu && v.sig == 0x8000'0000'0000'0000u; }

// The factor for bit b of the power (b from 3 to 12): 10^(2^b), exact up to
// 10^16, else the nearest extended value, except 10^128 and 10^256, which
// lie one and two units of the last place below it.
ext80 factor(int bit)
{
    long double nearest = std::strtold(("1e" + std::to_string(1L << bit)).c_str(), nullptr);
    if (bit == 7) nearest = std::nextafterl(nearest, 0.0L);
    if (bit == 8) nearest = std::nextafterl(std::nextafterl(nearest, 0.0L), 0.0L);
    return bits_of(nearest);
}

ext80 power_of_ten(std::int64_t n)
{
    if (n > 4932) return bits_of(INFINITY);
    static const long double small[8] = {1, 10, 100, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};
    ext80 p = bits_of(small[n % 8]);
    // For n = 25 the product starts at 10 and takes 10^8, then 10^16; the order matters because
    // each product is rounded.
    for (int bit = 3; bit <= 12; ++bit)
        if (n & (std::int64_t{1} << bit)) p = x87::mul(p, factor(bit)).value;
    return p;
}

} // namespace

long double typed_value(std::uint64_t m, std::int64_t k, bool& overflows)
{
    const ext80 mv = x87::from_u64(m).value;
    const ext80 p = power_of_ten(k < 0 ? -k : k);
    const ext80 v = k >= 0 ? x87::mul(mv, p).value : x87::div(mv, p).value;
    // An infinite power is not an overflow: m = 20 with k = 4932 sets the flag, while k = 5000
    // gives an infinity without it.
    overflows = is_infinite(v) && !is_infinite(p);
    return value_of(v);
}

std::uint32_t stored_single(long double v)
{
    const long double a = std::fabs(v);
    const std::uint32_t sign = std::signbit(v) ? 0x80000000u : 0u;
    if (a >= 0x1p128L) return sign | 0x7F800000u;
    // Rounding to nearest would lift 0.75 x 2^-149 to the smallest subnormal, so such values are
    // made a signed zero first.
    if (a < 0x1p-149L) return sign;
    return x87::to_f32(bits_of(v), a >= 0x1p127L).value;
}

} // namespace fuzz::reading
