/*
 * Predicts a formatted read by walking the format over the delivered characters with one shared
 * cursor. model_read hands each conversion letter to read_int, read_char or read_real, which
 * advance the cursor, give the bits to store and answer assigned, failed or ended; the first
 * answer other than assigned stops the walk. Numbers go through a field, which moves the same
 * cursor and also counts characters against the limit.
 */
#include "read_model.h"

#include "field_limit.h"
#include "reading_arithmetic.h"

#include <cfloat>

namespace fuzz {

namespace {

constexpr int field_limit = static_cast<int>(conframe::test_cases::field_limit);
// Delivered characters are 0 to 255, so -1 cannot be mistaken for one.
constexpr int end = -1;

enum class result { assigned, failed, ended };

struct cursor {
    const std::vector<int>& text;
    std::size_t pos = 0;

    int peek() const { return pos < text.size() ? text[pos] : end; }
};

bool blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(int c)
{
    return c >= '0' && c <= '9';
}

// A number's characters, each counted against the field's limit; a
// character that does not continue the number stays in the input.
struct field {
    cursor& in;
    int taken = 0;

    // At the limit this reports the end although input may remain, which stops the digit loops;
    // callers ask the cursor itself whether the input has really ended.
    int peek() const { return taken < field_limit ? in.peek() : end; }
    bool full() const { return taken >= field_limit; }
    void take()
    {
        ++in.pos;
        ++taken;
    }
};

void skip_blanks(cursor& in)
{
    while (blank(in.peek())) ++in.pos;
}

result read_int(cursor& in, std::uint32_t& bits)
{
    skip_blanks(in);
    if (in.peek() == end) return result::ended;
    field f{in};
    bool negative = f.peek() == '-';
    if (f.peek() == '+' || f.peek() == '-') f.take();
    // A sign already taken is not given back: "-" with nothing after it has ended, "-x" has failed
    // with x still in the input.
    if (!digit(f.peek())) return in.peek() == end ? result::ended : result::failed;
    std::uint64_t value = 0;
    while (digit(f.peek())) {
        value = value * 10 + static_cast<unsigned>(f.peek() - '0');
        f.take();
        // Tested after each digit, so value cannot wrap its 64 bits. The digit that crosses is
        // taken and later ones stay: 4294967296 stops at its tenth digit, while 4294967295 goes on
        // to the normal path.
        if (value >= (std::uint64_t{1} << 32)) {
            bits = negative ? 0x0000u : 0xFFFFu; // the low 16 bits of -2^31 and of 2^31 - 1
            return result::assigned;
        }
    }
    std::uint32_t v = static_cast<std::uint32_t>(value);
    // Two's complement negation, of which the low 16 bits are kept: -1 gives 0xFFFF, and 65537
    // gives 1.
    if (negative) v = ~v + 1u;
    bits = v & 0xFFFFu;
    return result::assigned;
}

// Blanks are not skipped here, so a space or a newline is itself the character read.
result read_char(cursor& in, std::uint32_t& bits)
{
    if (in.peek() == end) {
        bits = 0xFF;
        return result::ended;
    }
    bits = static_cast<std::uint32_t>(in.peek());
    ++in.pos;
    return result::assigned;
}

// The value is m x 10^(exponent + point - count). For 12.5, m is 125, count 3 and point 2, which
// gives 125 x 10^-1.
struct real_digits {
    std::uint64_t m = 0;
    int count = 0;           // D
    std::int64_t point = 0;  // P
    std::int64_t exponent = 0;
};

// Digits with at most one point; false without a digit.
bool mantissa(field& f, real_digits& d)
{
    bool any = false, point = false, significant = false;
    std::int64_t ahead = 0, zeros_after_point = 0;
    for (;;) {
        int c = f.peek();
        if (c == '.' && !point) {
            point = true;
            f.take();
            continue;
        }
        if (!digit(c)) break;
        f.take();
        any = true;
        if (c == '0' && !significant) {
            if (point) ++zeros_after_point;
            continue;
        }
        significant = true;
        if (!point) ++ahead;
        // Digits past the 18th are dropped without rounding, which keeps m below 10^18; ahead
        // still counts them, so the scale stays right.
        if (d.count < 18) {
            d.m = d.m * 10 + static_cast<unsigned>(c - '0');
            ++d.count;
        }
    }
    // Leading zeros ahead of the point do not count: 0012 gives 2, and 0.05 gives -1.
    d.point = ahead > 0 ? ahead : -zeros_after_point;
    return any;
}

// An "e" with no digits after it is still taken and means exponent 0.
std::int64_t exponent(field& f)
{
    if (f.peek() != 'e' && f.peek() != 'E') return 0;
    f.take();
    bool negative = f.peek() == '-';
    if (f.peek() == '+' || f.peek() == '-') f.take();
    std::int64_t e = 0;
    while (digit(f.peek())) {
        // Further digits are taken but no longer added, so e stays below 10^13 and cannot
        // overflow.
        if (e < 1'000'000'000'000) e = e * 10 + (f.peek() - '0');
        f.take();
    }
    return negative ? -e : e;
}

result read_real(cursor& in, std::uint32_t& bits, bool& overflow_stop)
{
    skip_blanks(in);
    if (in.peek() == end) return result::ended;
    field f{in};
    bool negative = f.peek() == '-';
    bool sign = f.peek() == '+' || f.peek() == '-';
    const std::uint32_t sign_bit = negative ? 0x80000000u : 0u;
    if (sign) {
        f.take();
        // INF and NAN are recognised only after a sign; without one the letter reaches mantissa,
        // which finds no digit.
        if (f.peek() == 'I' || f.peek() == 'N') {
            const char* word = f.peek() == 'I' ? "INF" : "NAN";
            for (const char* w = word; *w; ++w) {
                if (f.peek() != *w) return in.peek() == end ? result::ended : result::failed;
                f.take();
            }
            bits = sign_bit | (word[0] == 'I' ? 0x7F800000u : 0x7FC00000u);
            return result::assigned;
        }
    }
    real_digits d;
    if (!mantissa(f, d)) return in.peek() == end && !f.full() ? result::ended : result::failed;
    d.exponent = exponent(f);
    long double v;
    if (d.m == 0) {
        v = 0;
    } else if (d.exponent > 4932) {
        // The typed exponent alone decides, whatever the digits are. This finite value becomes an
        // infinity in stored_single, without an overflow stop.
        v = LDBL_MAX;
    } else if (d.exponent < -4932) {
        v = 0;
    } else {
        bool overflows = false;
        v = reading::typed_value(d.m, d.exponent + d.point - d.count, overflows);
        if (overflows) {
            overflow_stop = true;
            return result::failed;
        }
    }
    // Negating a zero keeps its sign, so "-0" stores 0x80000000.
    bits = reading::stored_single(negative ? -v : v);
    return result::assigned;
}

} // namespace

modelled_read model_read(std::string_view format, const std::vector<int>& text)
{
    modelled_read r;
    for (char directive : format)
        if (directive != '%' && directive != ',') r.assigned.push_back(false);
    r.bits.assign(r.assigned.size(), 0);
    cursor in{text};
    int assigned = 0;
    std::size_t target = 0;
    result how = result::assigned;
    for (std::size_t i = 0; i < format.size() && how == result::assigned; ++i) {
        char directive = format[i];
        if (directive == '%') continue;
        if (directive == ',') {
            int c = in.peek();
            how = c == ',' ? result::assigned : c == end ? result::ended : result::failed;
            if (c == ',') ++in.pos;
            continue;
        }
        std::uint32_t bits = 0;
        if (directive == 'd') how = read_int(in, bits);
        else if (directive == 'c') how = read_char(in, bits);
        else how = read_real(in, bits, r.overflow_stop);
        // "%c" stores its 255 even when the input has ended.
        if (how == result::assigned || (directive == 'c' && how == result::ended)) {
            r.assigned[target] = true;
            r.bits[target] = bits;
        }
        // A "%c" at the end of the input has stored its byte but is not counted.
        if (how == result::assigned) ++assigned;
        ++target;
    }
    // With "%f,%f,%d", empty input returns -1, "x" returns 0, and "1," returns 1 although the
    // input ended there.
    r.returned = how == result::ended && assigned == 0 ? -1 : assigned;
    r.consumed = in.pos;
    return r;
}

} // namespace fuzz
