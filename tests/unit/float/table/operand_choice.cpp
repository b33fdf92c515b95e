#include "operand_choice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <initializer_list>

namespace conframe::test::float_table {

namespace {

constexpr std::uint64_t integer_bit = 0x8000'0000'0000'0000u;
constexpr int bias = 16383;
constexpr int max_exponent_field = 0x7FFE;

constexpr value ext(std::uint16_t sign_exp, std::uint64_t sig) { return value{sig, sign_exp}; }

// Every class of encoding the arithmetic has to tell apart.
constexpr std::array special_ext{
    ext(0x0000, 0),                          // +0
    ext(0x8000, 0),                          // -0
    ext(0x7FFF, integer_bit),                // +infinity
    ext(0xFFFF, integer_bit),                // -infinity
    ext(0xFFFF, 0xC000'0000'0000'0000u),     // the indefinite NaN
    ext(0x7FFF, 0xC000'0000'0000'1234u),     // quiet NaN with a payload
    ext(0x7FFF, 0xA000'0000'0000'0000u),     // signalling NaN
    ext(0xFFFF, 0x8000'0000'0000'0001u),     // signalling NaN, smallest payload
    ext(0x0000, 1),                          // smallest denormal
    ext(0x8000, 0x7FFF'FFFF'FFFF'FFFFu),     // largest denormal, negative
    ext(0x0000, integer_bit),                // pseudo-denormal
    ext(0x0001, integer_bit),                // smallest normal
    ext(0x7FFE, ~0ull),                      // largest finite
    ext(0xFFFE, ~0ull),                      // largest finite, negative
    ext(0x3FFF, integer_bit),                // 1
    ext(0xBFFF, integer_bit),                // -1
    ext(0x4000, 0xC000'0000'0000'0000u),     // 3
    ext(0x3FFF, 0x8000'0000'0000'0001u),     // 1 + ulp
    ext(0x3FFE, ~0ull),                      // 1 - ulp/2
    ext(0x3FFF, 0x4000'0000'0000'0000u),     // unnormal
    ext(0x7FFF, 0),                          // pseudo-infinity
    ext(0x7FFF, 0x4000'0000'0000'0000u),     // pseudo-NaN
};

// The classes that meet in the binary operations, kept small since every
// pair of them is tabled.
constexpr std::array paired_ext{
    special_ext[0],  special_ext[1],  special_ext[2],  special_ext[3], special_ext[4],
    special_ext[5],  special_ext[6],  special_ext[8],  special_ext[10], special_ext[11],
    special_ext[12], special_ext[15], special_ext[16], special_ext[19],
};

constexpr std::array<std::uint32_t, 14> special_f32{
    0x0000'0000u, 0x8000'0000u, 0x0000'0001u, 0x807F'FFFFu, 0x0080'0000u, 0x7F7F'FFFFu, 0x7F80'0000u,
    0xFF80'0000u, 0x7FC0'0000u, 0xFFC0'0001u, 0x7F80'0001u, 0x7FA0'0000u, 0x3F80'0000u, 0xBEAA'AAABu,
};

constexpr std::array<std::uint64_t, 14> special_f64{
    0x0000'0000'0000'0000u, 0x8000'0000'0000'0000u, 0x0000'0000'0000'0001u, 0x800F'FFFF'FFFF'FFFFu,
    0x0010'0000'0000'0000u, 0x7FEF'FFFF'FFFF'FFFFu, 0x7FF0'0000'0000'0000u, 0xFFF0'0000'0000'0000u,
    0x7FF8'0000'0000'0000u, 0xFFF8'0000'0000'0001u, 0x7FF0'0000'0000'0001u, 0x7FF4'0000'0000'0000u,
    0x3FF0'0000'0000'0000u, 0x3EB0'C6F7'A0B5'ED8Du,
};

// splitmix64: small, and the same sequence on every machine.  Every draw is
// a statement of its own, since the order in which a compiler evaluates the
// arguments of one call is not fixed.
class source {
public:
    std::uint64_t next()
    {
        state_ += 0x9E37'79B9'7F4A'7C15u;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9u;
        z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBu;
        return z ^ (z >> 31);
    }
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    std::uint64_t state_ = 0x0C0F'FEE0'8087'1980u;
};

value make_ext(bool negative, int exponent_field, std::uint64_t sig)
{
    int const field = std::clamp(exponent_field, 1, max_exponent_field);
    return ext(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), sig | integer_bit);
}

int exponent_field(value v) { return v.high & 0x7FFF; }
bool negative(value v) { return (v.high & 0x8000) != 0; }

// The bits below `cut` replaced by a pattern that decides rounding: nothing,
// exactly half, just above or below half, or all ones.
std::uint64_t with_tail(std::uint64_t sig, int cut, source& s)
{
    if (cut <= 0 || cut >= 64) {
        return sig;
    }
    std::uint64_t const half = 1ull << (cut - 1);
    std::uint64_t const below = (1ull << cut) - 1;
    std::array<std::uint64_t, 6> const tails{0, half, half | 1, half - 1, below, s.next() & below};
    return (sig & ~below) | tails[static_cast<std::size_t>(s.between(0, 5))];
}

std::uint64_t significand(source& s)
{
    switch (s.between(0, 3)) {
    case 0:
        return integer_bit | (s.next() & s.next() & s.next());
    case 1: {
        std::uint64_t const sig = integer_bit | s.next();
        int const cut = s.between(1, 63);
        return with_tail(sig, cut, s);
    }
    default:
        return integer_bit | s.next();
    }
}

value random_denormal(source& s)
{
    std::uint16_t const sign = s.chance(50) ? 0x8000 : 0x0000;
    std::uint64_t const bits = s.next() | 1;
    return ext(sign, bits >> s.between(1, 63));
}

value random_ext(source& s)
{
    bool const sign = s.chance(50);
    int const region = s.between(0, 99);
    if (region >= 90) {
        return random_denormal(s);
    }
    int const field = region < 40   ? bias + s.between(-64, 64)
                      : region < 60 ? s.between(1, max_exponent_field)
                      : region < 75 ? max_exponent_field - s.between(0, 64)
                                    : s.between(1, 64);
    return make_ext(sign, field, significand(s));
}

value with_sign(value v, bool sign)
{
    return ext(static_cast<std::uint16_t>((v.high & 0x7FFF) | (sign ? 0x8000 : 0)), v.bits);
}

// b close to a: aligned within the significand's reach, or nearly equal so
// that subtraction cancels most of it.
value partner_for_sum(value a, bool cancel_in_add, source& s)
{
    if (exponent_field(a) == 0 || s.chance(25)) {
        return random_ext(s);
    }
    if (s.chance(50)) {
        int const shift = s.between(-70, 70);
        std::uint64_t const bits = s.next();
        std::uint64_t const sig = with_tail(bits, std::min(63, std::abs(shift)), s);
        bool const sign = s.chance(50);
        return make_ext(sign, exponent_field(a) + shift, sig);
    }
    std::uint64_t const bits = s.next();
    std::uint64_t const nudge = bits & ((1ull << s.between(1, 40)) - 1);
    value b = ext(a.high, (a.bits ^ nudge) | integer_bit);
    return with_sign(b, cancel_in_add ? !negative(a) : negative(a));
}

// b chosen so that the exact result lands near the top or the bottom of the
// exponent range, or anywhere.
value partner_for_product(value a, bool divide, source& s)
{
    if (exponent_field(a) == 0 || s.chance(30)) {
        return random_ext(s);
    }
    int const target = s.chance(50) ? max_exponent_field + s.between(-2, 2) : s.between(-70, 2);
    int const unbiased_a = exponent_field(a) - bias;
    int const unbiased_target = target - bias;
    int const field = bias + (divide ? unbiased_a - unbiased_target : unbiased_target - unbiased_a);
    bool const sign = s.chance(50);
    return make_ext(sign, field, significand(s));
}

value partner_for_compare(value a, source& s)
{
    switch (s.between(0, 4)) {
    case 0:
        return a;
    case 1:
        return with_sign(a, !negative(a));
    case 2:
        return ext(a.high, a.bits == ~0ull ? a.bits - 1 : a.bits + 1);
    case 3:
        return ext(static_cast<std::uint16_t>(a.high ^ 1), a.bits);
    default:
        return random_ext(s);
    }
}

// Values at the edges of a narrower format with `kept` significand bits and
// the smallest normal exponent `min_exponent`: ties of normal and subnormal
// results, the overflow threshold, and values beyond either end.
value near_narrow_format(int kept, int min_exponent, int max_exponent, source& s)
{
    bool const sign = s.chance(50);
    int const region = s.between(0, 99);
    int exponent = 0;
    if (region < 35) {
        exponent = s.between(min_exponent, max_exponent);
    } else if (region < 65) {
        exponent = s.between(min_exponent - kept - 2, min_exponent - 1);
    } else if (region < 85) {
        exponent = max_exponent + s.between(0, 1);
    } else {
        return random_ext(s);
    }
    int const lost_to_subnormal = std::max(0, min_exponent - exponent);
    int const cut = std::min(64, 64 - kept + lost_to_subnormal);
    // All kept bits set, so that rounding up carries into the next binade.
    std::uint64_t const sig = s.chance(30) ? ~0ull : integer_bit | s.next();
    return make_ext(sign, bias + exponent, with_tail(sig, cut, s));
}

value near_integer(source& s)
{
    int const exponent = s.between(-2, 64);
    int const fraction_bits = std::max(0, 63 - exponent);
    bool const sign = s.chance(50);
    std::uint64_t const sig = integer_bit | s.next();
    return make_ext(sign, bias + exponent, with_tail(sig, fraction_bits, s));
}

// An exact square of a 32-bit integer, normalised: its root is exact.
value perfect_square(source& s)
{
    std::uint64_t const root = (s.next() >> 32) | 1;
    std::uint64_t const square = root * root;
    int const shift = std::countl_zero(square);
    return make_ext(false, bias + 63 - shift, square << shift);
}

std::vector<operand_pair> unary_ext(value (*draw)(source&), int count, source& s,
                                    std::initializer_list<value> edges = {})
{
    std::vector<operand_pair> pairs;
    for (value const v : special_ext) {
        pairs.push_back({v, {}});
    }
    for (value const v : edges) {
        pairs.push_back({v, {}});
    }
    for (int i = 0; i < count; ++i) {
        pairs.push_back({draw(s), {}});
    }
    return pairs;
}

std::vector<operand_pair> binary_ext(operand_pair (*draw)(source&), int count, source& s,
                                     std::initializer_list<operand_pair> edges = {})
{
    std::vector<operand_pair> pairs;
    for (value const a : paired_ext) {
        for (value const b : paired_ext) {
            pairs.push_back({a, b});
        }
    }
    pairs.insert(pairs.end(), edges.begin(), edges.end());
    for (int i = 0; i < count; ++i) {
        pairs.push_back(draw(s));
    }
    return pairs;
}

operand_pair sum_pair(source& s)
{
    value const a = random_ext(s);
    return {a, partner_for_sum(a, true, s)};
}

operand_pair difference_pair(source& s)
{
    value const a = random_ext(s);
    return {a, partner_for_sum(a, false, s)};
}

operand_pair quotient_pair(source& s)
{
    value const a = random_ext(s);
    return {a, partner_for_product(a, true, s)};
}

operand_pair comparison_pair(source& s)
{
    value const a = random_ext(s);
    return {a, partner_for_compare(a, s)};
}

// Significands of 33 and 32 bits, both odd: their product has 64 bits, or 65
// with the lowest one set, an exact tie at the extended precision.
operand_pair product_tie(source& s)
{
    std::uint64_t const x = (s.next() >> 31) | (1ull << 32) | 1;
    std::uint64_t const y = (s.next() >> 32) | (1ull << 31) | 1;
    bool const sign_a = s.chance(50);
    bool const sign_b = s.chance(50);
    int const field_a = bias + s.between(-64, 64);
    int const field_b = bias + s.between(-64, 64);
    return {make_ext(sign_a, field_a, x << 31), make_ext(sign_b, field_b, y << 32)};
}

operand_pair product_pair(source& s)
{
    if (s.chance(20)) {
        return product_tie(s);
    }
    value const a = random_ext(s);
    return {a, partner_for_product(a, false, s)};
}

template <std::size_t n>
std::vector<operand_pair> widening(std::array<std::uint64_t, n> const& specials, value (*draw)(source&), int count,
                                   source& s)
{
    std::vector<operand_pair> pairs;
    for (std::uint64_t const bits : specials) {
        pairs.push_back({value{bits, 0}, {}});
    }
    for (int i = 0; i < count; ++i) {
        pairs.push_back({draw(s), {}});
    }
    return pairs;
}

value random_f32(source& s)
{
    std::uint64_t const bits = s.next();
    return value{s.chance(20) ? (bits & 0x807F'FFFFu) : (bits & 0xFFFF'FFFFu), 0};
}

value random_f64(source& s)
{
    std::uint64_t const bits = s.next();
    return value{s.chance(20) ? (bits & 0x800F'FFFF'FFFF'FFFFu) : bits, 0};
}

template <std::size_t n>
std::array<std::uint64_t, n> widened(std::array<std::uint32_t, n> const& narrow)
{
    std::array<std::uint64_t, n> wide{};
    std::copy(narrow.begin(), narrow.end(), wide.begin());
    return wide;
}

// Each operation has a stream of its own, so a change to one leaves the
// others' operands as they were.
source source_for(operation op)
{
    source s;
    for (int i = 0; i <= static_cast<int>(op) * 7; ++i) {
        s.next();
    }
    return s;
}

} // namespace

std::vector<operand_pair> choose_operands(operation op)
{
    source s = source_for(op);
    switch (op) {
    case operation::add:
        return binary_ext(sum_pair, 320, s);
    case operation::sub:
        return binary_ext(difference_pair, 320, s);
    case operation::mul:
        // Results just below the smallest normal that round up to it: tiny
        // only before rounding, so no underflow.
        return binary_ext(product_pair, 300, s,
                          {{ext(0x0001, ~0ull), ext(0x3FFE, 0x8000'0000'0000'0001u)},
                           {ext(0x8001, ~0ull), ext(0x3FFE, 0x8000'0000'0000'0001u)}});
    case operation::div:
        // Halfway between the largest denormal and the smallest normal: a tie
        // that rounds up to the smallest normal, tiny before and after.
        return binary_ext(quotient_pair, 300, s,
                          {{ext(0x0001, ~0ull), ext(0x4000, integer_bit)},
                           {ext(0x0001, ~0ull), ext(0xC000, 0x8000'0000'0000'0001u)}});
    case operation::compare:
        return binary_ext(comparison_pair, 200, s);
    case operation::sqrt:
        return unary_ext(
            [](source& t) {
                value const v = t.chance(25) ? perfect_square(t) : random_ext(t);
                return t.chance(85) ? with_sign(v, false) : v;
            },
            220, s);
    case operation::from_f32:
        return widening(widened(special_f32), random_f32, 150, s);
    case operation::from_f64:
        return widening(special_f64, random_f64, 150, s);
    case operation::to_f32:
    case operation::to_f32_toward_zero:
        // The overflow threshold 2^128 - 2^103, the half of the smallest
        // subnormal, and values just below the smallest normal that round up
        // to it (tiny before rounding; after it too when only the narrower
        // exponent range makes them round up).
        return unary_ext([](source& t) { return near_narrow_format(24, -126, 127, t); }, 220, s,
                         {ext(0x407E, 0xFFFF'FF80'0000'0000u), ext(0xC07E, 0xFFFF'FF7F'FFFF'FFFFu),
                          ext(0x407E, 0xFFFF'FF80'0000'0001u), ext(0x3F69, integer_bit),
                          ext(0xBF69, 0x8000'0000'0000'0001u), ext(0x3F68, ~0ull), ext(0x3F80, ~0ull),
                          ext(0xBF80, 0xFFFF'FF00'0000'0000u), ext(0x3F80, 0xFFFF'FF00'0000'0001u)});
    case operation::to_f64:
    case operation::to_f64_toward_zero:
        return unary_ext([](source& t) { return near_narrow_format(53, -1022, 1023, t); }, 220, s,
                         {ext(0x43FE, 0xFFFF'FFFF'FFFF'FC00u), ext(0xC3FE, 0xFFFF'FFFF'FFFF'FBFFu),
                          ext(0x43FE, 0xFFFF'FFFF'FFFF'FC01u), ext(0x3BCC, integer_bit),
                          ext(0xBBCC, 0x8000'0000'0000'0001u), ext(0x3BCB, ~0ull), ext(0x3C00, ~0ull),
                          ext(0xBC00, 0xFFFF'FFFF'FFFF'F800u), ext(0x3C00, 0xFFFF'FFFF'FFFF'F801u)});
    case operation::to_i64_trunc:
        // The ends of the 64-bit range and fractions that truncate to zero.
        return unary_ext(near_integer, 200, s,
                         {ext(0xC03E, integer_bit), ext(0x403E, integer_bit), ext(0x403D, ~0ull),
                          ext(0xC03D, ~0ull), ext(0xC03E, 0x8000'0000'0000'0001u), ext(0x3FFE, integer_bit),
                          ext(0xBFFE, ~0ull)});
    }
    return {};
}

} // namespace conframe::test::float_table
