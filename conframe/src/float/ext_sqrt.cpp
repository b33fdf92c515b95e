#include "ext80_parts.h"

namespace conframe::detail {
namespace {

// One step that doubles the digits of a root, with digits of `bits` bits:
// given s = floor(sqrt(top)) and r = top - s^2 for a radicand's top half,
// the next digit of the root is about (r * 2^bits + next) / 2s, where `next`
// is the radicand digit just below the top half.  When the top half's
// leading digit is at least a quarter of the digit range, that estimate is
// never too small and at most one too large; it exceeds the digit range only
// when the true digit is all ones.  The caller removes the one excess.
std::uint64_t extend_root(std::uint64_t s, std::uint64_t r, std::uint64_t next, int bits)
{
    std::uint64_t const digit_max = (std::uint64_t{1} << bits) - 1u;
    std::uint64_t digit = ((r << bits) | next) / (s << 1);
    if (digit > digit_max) {
        digit = digit_max;
    }
    return (s << bits) | digit;
}

// floor(sqrt(n)) for n in [2^62, 2^64): the root of the top four bits,
// doubled in length four times.
std::uint64_t root_of_word(std::uint64_t n)
{
    // The top four bits lie in [4, 16): their root is 2 or 3.
    std::uint64_t root = (n >> 60) >= 9 ? 3u : 2u;
    for (int bits = 2; bits < 32; bits *= 2) {
        // root is the root of the top 2 * bits bits of n.
        std::uint64_t const top = n >> (64 - 2 * bits);
        std::uint64_t const next = (n >> (64 - 3 * bits)) & ((std::uint64_t{1} << bits) - 1u);
        root = extend_root(root, top - root * root, next, bits);
        if (root * root > n >> (64 - 4 * bits)) {
            --root;
        }
    }
    return root;
}

struct root_remainder {
    std::uint64_t root;
    u128 remainder;
};

// floor(sqrt(n)) and n - root^2 for n >= 2^126: the root of the top word,
// extended by one 32-bit digit, then checked against n.
root_remainder integer_sqrt(u128 n)
{
    std::uint64_t const top_root = root_of_word(n.hi);
    std::uint64_t const top_remainder = n.hi - top_root * top_root;
    // (r * 2^32 + next) / 2s with both sides halved to stay within 64 bits,
    // as r <= 2s < 2^33.
    std::uint64_t digit = ((top_remainder << 31) | (n.lo >> 33)) / top_root;
    if (digit > 0xFFFF'FFFFu) {
        digit = 0xFFFF'FFFFu;
    }
    std::uint64_t root = (top_root << 32) | digit;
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
    if (!is_normal(a) || ext_sign(a)) [[unlikely]] {
        const ext_class c = classify(a);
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
    }

    // value = sig/2^63 * 2^e; make e even by doubling the mantissa, so the
    // radicand sig * 2^63 (or sig * 2^64) lies in [2^126, 2^128) and its
    // integer root carries 64 bits.
    const unpacked x = unpack(a);
    std::int32_t const e = x.exp - ext_bias;
    const bool odd = (e & 1) != 0;
    std::uint64_t const halve = odd ? 0u : 1u;
    const u128 radicand{x.sig >> halve, (x.sig & halve) << 63};
    const root_remainder r = integer_sqrt(radicand);
    // The root is never exactly halfway: the true root exceeds root + 1/2
    // exactly when the remainder exceeds the root.
    const bool above_half = r.remainder.hi != 0 || r.remainder.lo > r.root;
    const bool inexact = r.remainder.hi != 0 || r.remainder.lo != 0;
    std::uint64_t const extra = (above_half ? integer_bit : 0) | (inexact ? 1u : 0u);
    std::int32_t const half_e = (e - (odd ? 1 : 0)) / 2;
    return round_pack(false, half_e + ext_bias, r.root, extra, flags);
}

} // namespace conframe::detail
