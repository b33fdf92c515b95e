#include "ext80_parts.h"

namespace conframe::detail {
namespace {

// floor(sqrt(n)) for n in [2^30, 2^32), two radicand bits per step, without
// a branch on the data.
std::uint64_t root_of_top_word(std::uint64_t n)
{
    std::uint64_t remainder = 0;
    std::uint64_t root = 0;
    for (int shift = 30; shift >= 0; shift -= 2) {
        remainder = (remainder << 2) | ((n >> shift) & 3u);
        std::uint64_t const trial = (root << 2) | 1u;
        std::uint64_t const fits = remainder >= trial ? 1u : 0u;
        remainder -= trial & (0 - fits);
        root = (root << 1) | fits;
    }
    return root;
}

// One step that doubles the root's digits: given s = floor(sqrt(top)) and
// r = top - s^2 for the radicand's top half, the next `half` root bits are
// about (r * 2^half + next) / 2s, where `next` holds the radicand bits just
// below the top half.  With the top half's leading quarter of bits not all
// zero, that estimate is never too small and at most one too large, and
// it exceeds the digit range only when the true root digit is all ones.
std::uint64_t extend_root(std::uint64_t s, std::uint64_t r, std::uint64_t next, int half)
{
    std::uint64_t const digit_max = (std::uint64_t{1} << half) - 1u;
    std::uint64_t const numerator = (r << half) | next;
    std::uint64_t digit = numerator / (s << 1);
    if (digit > digit_max) {
        digit = digit_max;
    }
    return (s << half) | digit;
}

// floor(sqrt(n)) for n in [2^62, 2^64) with n - root^2.
struct word_root {
    std::uint64_t root;
    std::uint64_t remainder;
};

word_root root_of_word(std::uint64_t n)
{
    std::uint64_t const s = root_of_top_word(n >> 32);
    std::uint64_t const r = (n >> 32) - s * s;
    std::uint64_t root = extend_root(s, r, (n >> 16) & 0xFFFFu, 16);
    if (root * root > n) {
        --root;
    }
    return word_root{root, n - root * root};
}

struct root_remainder {
    std::uint64_t root;
    u128 remainder;
};

// floor(sqrt(n)) and n - root^2 for n >= 2^126: the root of the top word,
// extended by 32 bits, then checked against n.
root_remainder integer_sqrt(u128 n)
{
    word_root const top = root_of_word(n.hi);
    // (r * 2^32 + next) / 2s, halved on both sides to stay within 64 bits:
    // r <= 2s < 2^33.
    std::uint64_t const half_numerator = (top.remainder << 31) | (n.lo >> 33);
    std::uint64_t digit = half_numerator / top.root;
    if (digit > 0xFFFF'FFFFu) {
        digit = 0xFFFF'FFFFu;
    }
    std::uint64_t root = (top.root << 32) | digit;
    u128 square = multiply(root, root);
    if (less(n, square)) {
        --root;
        square = multiply(root, root);
    }
    return root_remainder{root, sub(n, square)};
}

} // namespace

ext80 ext_sqrt(ext80 a, unsigned& flags)
{
    ext_class const c = classify(a);
    if (is_nan_like(c)) {
        return propagate_nan(a, flags);
    }
    if (c == ext_class::zero) {
        return a;
    }
    if (ext_sign(a)) {
        flags |= fl_invalid;
        return ext_indefinite;
    }
    if (c == ext_class::infinity) {
        return a;
    }
    if (c == ext_class::denormal) {
        flags |= fl_denormal;
    }

    // value = sig/2^63 * 2^e; make e even by doubling the mantissa, so the
    // radicand sig * 2^63 (or sig * 2^64) lies in [2^126, 2^128) and its
    // integer root carries 64 bits.
    unpacked const x = unpack(a);
    std::int32_t const e = x.exp - ext_bias;
    bool const odd = (e & 1) != 0;
    u128 const radicand = odd ? u128{x.sig, 0} : u128{x.sig >> 1, x.sig << 63};
    root_remainder const r = integer_sqrt(radicand);
    // The root is never exactly halfway: the true root exceeds root + 1/2
    // exactly when the remainder exceeds the root.
    bool const above_half = r.remainder.hi != 0 || r.remainder.lo > r.root;
    bool const inexact = r.remainder.hi != 0 || r.remainder.lo != 0;
    std::uint64_t const extra = (above_half ? integer_bit : 0) | (inexact ? 1u : 0u);
    std::int32_t const half_e = (e - (odd ? 1 : 0)) / 2;
    return round_pack(false, half_e + ext_bias, r.root, extra, flags);
}

} // namespace conframe::detail
