// Integer primitives of the extended arithmetic: a two-word unsigned integer
// and shifts that keep track of the bits they drop.
#pragma once

#include <bit>
#include <cstdint>

namespace conframe::detail {

struct u128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

constexpr u128 make_u128(std::uint64_t lo) { return u128{0, lo}; }

constexpr bool less(u128 a, u128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

constexpr u128 add(u128 a, u128 b)
{
    std::uint64_t const lo = a.lo + b.lo;
    return u128{a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

constexpr u128 sub(u128 a, u128 b) { return u128{a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo}; }

// The full product from 32-bit halves, for a compiler without a 128-bit
// integer type.
constexpr u128 multiply_by_halves(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t const a_lo = a & 0xFFFF'FFFFu;
    std::uint64_t const a_hi = a >> 32;
    std::uint64_t const b_lo = b & 0xFFFF'FFFFu;
    std::uint64_t const b_hi = b >> 32;
    std::uint64_t const low = a_lo * b_lo;
    std::uint64_t const mid1 = a_hi * b_lo;
    std::uint64_t const mid2 = a_lo * b_hi;
    std::uint64_t const high = a_hi * b_hi;
    // Sum the middle column in 64 bits: each term is below 2^32.
    std::uint64_t const column = (low >> 32) + (mid1 & 0xFFFF'FFFFu) + (mid2 & 0xFFFF'FFFFu);
    return u128{high + (mid1 >> 32) + (mid2 >> 32) + (column >> 32), (column << 32) | (low & 0xFFFF'FFFFu)};
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 native_u128;
#endif

// The full product: one instruction where the compiler has a 128-bit
// integer type, a tenth of the code of the product from halves, which every
// extended multiplication and division would carry.
constexpr u128 multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    const native_u128 p = static_cast<native_u128>(a) * b;
    return u128{static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiply_by_halves(a, b);
#endif
}

constexpr int count_leading_zeros(std::uint64_t a) { return std::countl_zero(a); }

// A significand with the bits below it: `extra` holds the bits shifted out,
// its top bit worth half a unit in the last place of `sig`.  Any nonzero
// bit below the top of `extra` means "more than nothing", so shifts fold
// the bits they drop into its lowest bit (the sticky bit).
struct sig_extra {
    std::uint64_t sig;
    std::uint64_t extra;
};

constexpr sig_extra shift_right_jam(std::uint64_t sig, std::uint64_t extra, std::uint32_t count)
{
    std::uint64_t const sticky = extra != 0 ? 1u : 0u;
    if (count == 0) {
        return sig_extra{sig, extra};
    }
    if (count < 64) {
        return sig_extra{sig >> count, (sig << (64 - count)) | sticky};
    }
    if (count == 64) {
        return sig_extra{0, sig | sticky};
    }
    if (count < 128) {
        std::uint64_t const lost = (sig << (128 - count)) != 0 ? 1u : 0u;
        return sig_extra{0, (sig >> (count - 64)) | lost | sticky};
    }
    return sig_extra{0, (sig | extra) != 0 ? 1u : 0u};
}

// Moves the leading one of a nonzero sig:extra up to bit 63 of sig.
// `shifted` tells how far.
struct normalized {
    sig_extra value;
    int shifted;
};

constexpr normalized normalize(std::uint64_t sig, std::uint64_t extra)
{
    int shifted = 0;
    if (sig == 0) {
        sig = extra;
        extra = 0;
        shifted = 64;
    }
    const int n = count_leading_zeros(sig);
    if (n != 0) {
        sig = (sig << n) | (extra >> (64 - n));
        extra <<= n;
    }
    return normalized{sig_extra{sig, extra}, shifted + n};
}

} // namespace conframe::detail
