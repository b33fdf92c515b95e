#ifndef CONFRAME_TESTS_SUPPORT_X87_X87_H
#define CONFRAME_TESTS_SUPPORT_X87_X87_H

// The host's x87 unit as the reference for the extended arithmetic: each
// operation starts from a freshly initialised unit with every exception
// masked, 64-bit precision and rounding to nearest (or truncation where the
// operation asks for it), and reports the status-word exception bits the
// operation left behind. Every instruction is written out in assembly: a
// compiler turns `long double` comparisons into quiet ones and may move
// loads and stores across the reading of the status word.

#if defined(__x86_64__) || defined(__i386__)
#define CONFRAME_TEST_HAVE_X87 1

#include <conframe/detail/ext80.h>

#include <cstdint>

namespace conframe::test::x87 {

using detail::ext80;

template <class T>
struct outcome {
    T value;
    unsigned flags;
};

outcome<ext80> add(ext80 a, ext80 b);
outcome<ext80> sub(ext80 a, ext80 b);
outcome<ext80> mul(ext80 a, ext80 b);
outcome<ext80> div(ext80 a, ext80 b);
outcome<ext80> sqrt(ext80 a);

// -1, 0, +1 or 2 (unordered), from a signalling comparison of a with b.
outcome<int> compare(ext80 a, ext80 b);

// The narrowing stores, rounding to nearest or, with `truncate`, toward zero.
outcome<std::uint32_t> to_f32(ext80 a, bool truncate);
outcome<std::uint64_t> to_f64(ext80 a, bool truncate);
// The integer store under the truncating control word, as a compiler of the
// era did it, rather than the later truncating store instruction.
outcome<std::int64_t> to_i64_trunc(ext80 a);

outcome<ext80> from_f32(std::uint32_t bits);
outcome<ext80> from_f64(std::uint64_t bits);
// A single loaded and stored as a double: the store is exact, so its flags
// are the load's.
outcome<std::uint64_t> single_to_double(std::uint32_t bits);
outcome<ext80> from_i16(std::int16_t v);
outcome<ext80> from_u64(std::uint64_t v);

} // namespace conframe::test::x87

#endif
#endif
