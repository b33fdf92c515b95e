#ifndef CONFRAME_TESTS_UNIT_FLOAT_OPERAND_SOURCE_H
#define CONFRAME_TESTS_UNIT_FLOAT_OPERAND_SOURCE_H

// Deterministic operands aimed at the hard parts of extended arithmetic:
// special values, subnormals, exponent extremes, significands that make
// exact and halfway results, and operand pairs that cancel.

#include "ext80_support.h"

#include <cstdint>
#include <utility>

namespace conframe::test {

class operand_source {
public:
    explicit operand_source(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15u);
        z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9u;
        z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBu;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

    // A significand with its integer bit set, drawn from patterns that make
    // carries, exact products and halfway cases likely.
    std::uint64_t significand()
    {
        constexpr std::uint64_t top = 0x8000'0000'0000'0000u;
        switch (below(8)) {
        case 0: // few significant bits
            return top | (next() & ~(~std::uint64_t{0} >> between(1, 40)) >> 1);
        case 1: // a run of ones, then zeros or the rest random
        {
            int const ones = between(1, 64);
            std::uint64_t const run = ones == 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> ones);
            return top | run | (chance(50) ? 0 : next() >> 1 >> (ones - 1));
        }
        case 2: // just above a power of two
            return top | (next() >> between(40, 63));
        case 3: // low bits forced to a halfway-like tail
        {
            int const cut = between(1, 63);
            std::uint64_t const mask = (std::uint64_t{1} << cut) - 1;
            std::uint64_t const tails[] = {std::uint64_t{1} << (cut - 1), (std::uint64_t{1} << (cut - 1)) - 1,
                                           (std::uint64_t{1} << (cut - 1)) + 1, mask, 0};
            return top | (next() & ~mask) | (tails[below(5)] & mask);
        }
        default:
            return top | next();
        }
    }

    // A biased exponent, often near 0 (bias), the extremes, or the middle.
    int exponent()
    {
        switch (below(6)) {
        case 0: return between(1, 80);
        case 1: return between(0x7FFE - 80, 0x7FFE);
        case 2: return between(ext_bias - 80, ext_bias + 80);
        case 3: return between(ext_bias / 2 - 40, ext_bias / 2 + 40);
        default: return between(1, 0x7FFE);
        }
    }

    // The integer bit and bits - 1 random bits below it (2 <= bits <= 64).
    std::uint64_t short_significand(int bits)
    {
        return 0x8000'0000'0000'0000u | ((next() >> (65 - bits)) << (64 - bits));
    }

    ext80 normal() { return ext(chance(50), exponent(), significand()); }

    ext80 denormal()
    {
        std::uint64_t const sig = significand() >> between(1, 63);
        return ext(chance(50), 0, sig != 0 ? sig : 1);
    }

    ext80 finite()
    {
        int const pick = below(100);
        if (pick < 4) {
            return ext(chance(50), 0, 0);
        }
        return pick < 16 ? denormal() : normal();
    }

    ext80 nan()
    {
        std::uint64_t payload = next() >> between(2, 63);
        if (chance(30)) {
            payload = next() & 0x3FFF'FFFF'FFFF'FFFFu;
        }
        bool const quiet = chance(50);
        if (!quiet && payload == 0) {
            payload = 1;
        }
        return ext(chance(50), 0x7FFF, 0x8000'0000'0000'0000u | (quiet ? 0x4000'0000'0000'0000u : 0) | payload);
    }

    // Encodings no operation produces; the hardware rejects most of them.
    ext80 noncanonical()
    {
        switch (below(3)) {
        case 0: return ext(chance(50), between(1, 0x7FFE), next() >> 1);  // unnormal
        case 1: return ext(chance(50), 0x7FFF, next() >> 1);              // pseudo-infinity or pseudo-NaN
        default: return ext(chance(50), 0, next() | 0x8000'0000'0000'0000u); // pseudo-denormal
        }
    }

    // Any encoding, special values included.
    static bool is_normal(ext80 a)
    {
        int const field = a.sign_exp & 0x7FFF;
        return field != 0 && field != 0x7FFF && (a.sig & 0x8000'0000'0000'0000u) != 0;
    }

    ext80 any()
    {
        int const pick = below(100);
        if (pick < 5) {
            return ext(chance(50), 0, 0);
        }
        if (pick < 10) {
            return ext(chance(50), 0x7FFF, 0x8000'0000'0000'0000u);
        }
        if (pick < 16) {
            return nan();
        }
        if (pick < 17) {
            return noncanonical();
        }
        if (pick < 30) {
            return denormal();
        }
        return normal();
    }

    // Pairs for addition and subtraction: close exponents, cancellation and
    // sums that land exactly halfway between neighbours.
    std::pair<ext80, ext80> sum_operands()
    {
        ext80 const a = chance(85) ? finite() : any();
        int const exp_a = a.sign_exp & 0x7FFF;
        switch (below(5)) {
        case 0: { // cancellation: equal exponents, nearby significands (NaNs: equal payloads)
            std::uint64_t const sig = a.sig ^ (next() >> 1 >> (between(1, 64) - 1) >> (exp_a == 0x7FFF ? 63 : 0));
            return {a, ext(chance(50), exp_a, exp_a == 0 ? sig >> 1 : sig | 0x8000'0000'0000'0000u)};
        }
        case 1: { // the smaller operand supplies exactly the bits below the last place
            int const exp_b = exp_a - between(62, 66);
            if (exp_b < 1) {
                break;
            }
            return {a, ext(chance(50), exp_b, 0x8000'0000'0000'0000u | (next() >> between(1, 63) << 1))};
        }
        case 2: { // exponents within the significand width
            int const exp_b = exp_a + between(-70, 70);
            if (exp_b < 0 || exp_b > 0x7FFE) {
                break;
            }
            return {a, ext(chance(50), exp_b, exp_b == 0 ? significand() >> 1 : significand())};
        }
        default:
            break;
        }
        return {a, chance(85) ? finite() : any()};
    }

    // Pairs for multiplication: short significands (exact and halfway
    // products) and exponents whose sum lands near overflow or underflow.
    std::pair<ext80, ext80> product_operands()
    {
        ext80 a = chance(85) ? finite() : any();
        ext80 b = chance(85) ? finite() : any();
        if (chance(30) && is_normal(a) && is_normal(b)) {
            // About 65 significant bits in the product: exact or halfway.
            int const bits_a = between(20, 45);
            a.sig = short_significand(bits_a);
            b.sig = short_significand(65 - bits_a + between(-1, 1));
        } else if (chance(15) && is_normal(a) && is_normal(b)) {
            // (2^63 + x)(2^64 - 2x) = 2^127 - 2x^2: just below a power of two,
            // on either side of the point where rounding carries up to it.
            std::uint64_t const x = (next() >> between(33, 63)) | 1;
            a.sig = 0x8000'0000'0000'0000u + x;
            b.sig = 0 - 2 * x;
        }
        if (chance(40) && (a.sign_exp & 0x7FFF) != 0 && (a.sign_exp & 0x7FFF) != 0x7FFF) {
            int const exp_a = a.sign_exp & 0x7FFF;
            int const target = chance(50) ? between(-70, 5) : chance(50) ? between(-1, 2) : between(0x7FFE - 3, 0x7FFE + 3);
            int const exp_b = target + ext_bias - exp_a;
            if (exp_b >= 1 && exp_b <= 0x7FFE) {
                b = ext(chance(50), exp_b, b.sig | 0x8000'0000'0000'0000u);
            }
        }
        return {a, b};
    }

    // Pairs for division: exact quotients (which round only when the result
    // is subnormal) and exponents near the ends of the range.
    std::pair<ext80, ext80> quotient_operands()
    {
        ext80 a = chance(85) ? finite() : any();
        ext80 b = chance(85) ? finite() : any();
        if (chance(25) && is_normal(a) && is_normal(b)) {
            // a = q * d exactly, so a / b is the 32-bit q scaled.
            std::uint64_t const q = (next() >> 32) | 0x8000'0000u;
            std::uint64_t const d = (next() >> 32) | 0x8000'0000u;
            a.sig = q * d;
            b.sig = d << 32;
            if ((a.sig & 0x8000'0000'0000'0000u) == 0) {
                a.sig <<= 1;
            }
        }
        if (chance(40) && (a.sign_exp & 0x7FFF) != 0 && (a.sign_exp & 0x7FFF) != 0x7FFF) {
            int const exp_a = a.sign_exp & 0x7FFF;
            int const target = chance(50) ? between(-70, 5) : between(0x7FFE - 3, 0x7FFE + 3);
            int const exp_b = exp_a + ext_bias - target;
            if (exp_b >= 1 && exp_b <= 0x7FFE) {
                b = ext(chance(50), exp_b, b.sig | 0x8000'0000'0000'0000u);
            }
        }
        return {a, b};
    }

    // Square-root operands: perfect squares and their neighbours among them.
    ext80 radicand()
    {
        if (chance(20)) {
            std::uint64_t const root = (next() >> 32) | 0x8000'0000u;
            std::uint64_t sig = root * root;
            int exp = between(1, 0x7FFE) & ~1;
            if ((sig & 0x8000'0000'0000'0000u) == 0) {
                sig <<= 1;
                exp |= 1;
            }
            std::uint64_t const nudged = sig + static_cast<std::uint64_t>(between(-1, 1));
            return ext(false, exp == 0 ? 2 : exp, (nudged & 0x8000'0000'0000'0000u) != 0 ? nudged : sig);
        }
        ext80 a = chance(90) ? finite() : any();
        if (chance(80)) {
            a.sign_exp &= 0x7FFF;
        }
        return a;
    }

    // Values near the rounding and range boundaries of a narrower format
    // whose significand has `precision` bits and whose normal exponents run
    // from min_exp to max_exp (unbiased).
    ext80 near_format(int precision, int min_exp, int max_exp)
    {
        int e = 0;
        switch (below(5)) {
        case 0: e = between(min_exp - precision - 3, min_exp + 1); break;   // subnormal range
        case 1: e = between(max_exp - 1, max_exp + 2); break;               // overflow boundary
        case 2: e = between(-20, 20); break;
        case 3: e = between(min_exp - 100, max_exp + 100); break;
        default: return any();
        }
        std::uint64_t sig = significand();
        if (chance(50)) {
            // Bits below the format's last place: halfway, just below or above.
            int const cut = 64 - precision + between(-2, 40);
            if (cut > 0 && cut < 64) {
                std::uint64_t const half = std::uint64_t{1} << (cut - 1);
                std::uint64_t const tails[] = {half, half - 1, half + 1, 0, (half << 1) - 1};
                sig = (sig & ~((half << 1) - 1)) | tails[below(5)];
                sig |= 0x8000'0000'0000'0000u;
            }
        }
        int const field = ext_bias + e;
        if (field < 1 || field > 0x7FFE) {
            return any();
        }
        return ext(chance(50), field, sig);
    }

    // Operands of the conversion to a 64-bit integer: around the integers,
    // the halves and the ends of the range.
    ext80 near_integer()
    {
        if (chance(15)) {
            return any();
        }
        int const e = between(-3, 65);
        return ext(chance(50), ext_bias + e, significand());
    }

    // IEEE bits of a narrower format, weighted toward its special classes.
    std::uint64_t binary_bits(int fraction_bits, int exponent_bits)
    {
        std::uint64_t const all_ones = (std::uint64_t{1} << exponent_bits) - 1;
        std::uint64_t fraction = next() & ((std::uint64_t{1} << fraction_bits) - 1);
        if (chance(30)) {
            fraction >>= between(0, fraction_bits);
        }
        std::uint64_t exp = 0;
        switch (below(5)) {
        case 0: exp = 0; break;
        case 1: exp = all_ones; break;
        case 2: exp = static_cast<std::uint64_t>(between(1, 3)); break;
        default: exp = next() & all_ones; break;
        }
        std::uint64_t const sign = next() & 1;
        return (sign << (fraction_bits + exponent_bits)) | (exp << fraction_bits) | fraction;
    }

private:
    std::uint64_t state_;
};

} // namespace conframe::test

#endif
