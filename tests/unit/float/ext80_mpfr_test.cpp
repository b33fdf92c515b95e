// The extended arithmetic against MPFR at 64-bit precision with the exponent
// range and gradual underflow of the extended format: exact rounding checked
// independently of the processor.

#include "ext80_support.h"
#include "operand_source.h"

#include <conframe/detail/ext80.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#ifdef CONFRAME_TEST_HAVE_MPFR
#include "ext80_mpfr.h"
#endif

namespace conframe::test {
namespace {

using namespace conframe::detail;

#ifdef CONFRAME_TEST_HAVE_MPFR

namespace exact = conframe::detail::testing;

using exact::ext_range_scope;
using exact::from_ext80;
using exact::mpfr_number;
using exact::to_ext80;

// The correctly rounded result and whether it is inexact.
template <class Operation>
std::pair<ext80, bool> exact_rounding(Operation operation)
{
    mpfr_number r;
    // The ternary value is zero when the rounded result is exact; otherwise its sign tells on
    // which side of the exact result it lies.
    int ternary = operation(r.get());
    // The range check has to come before mpfr_subnormalize, and each step receives the ternary
    // value of the one before. That is how the subnormal step, which rounds an already rounded
    // number to fewer bits, avoids a double rounding error.
    ternary = mpfr_check_range(r.get(), ternary, MPFR_RNDN);
    ternary = mpfr_subnormalize(r.get(), ternary, MPFR_RNDN);
    return {to_ext80(r.get()), ternary != 0};
}

using mpfr_binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using soft_binary = ext80 (*)(ext80, ext80, unsigned&);

// Pairs an MPFR function with the soft one it checks, and names the operand_source member that
// generates suitable operands.
struct binary_case {
    char const* name;
    mpfr_binary reference;
    soft_binary soft;
    std::pair<ext80, ext80> (operand_source::*operands)();
};

// Finite values in canonical encodings (pseudo-denormals read as denormals).
bool is_finite(ext80 a)
{
    int const field = a.sign_exp & 0x7FFF;
    // A nonzero exponent field requires the integer bit, so an unnormal such as field 0x3FFF with
    // significand 0x4000... is rejected. Field 0 accepts any significand, zero included.
    return field != 0x7FFF && (field == 0 || (a.sig & 0x8000'0000'0000'0000u) != 0);
}

// GoogleTest finds this by argument-dependent lookup and prints the operation's name instead of
// the raw bytes of the parameter.
void PrintTo(binary_case const& c, std::ostream* out) { *out << c.name; }

class Ext80Mpfr : public ::testing::TestWithParam<binary_case> {};

std::uint64_t scale()
{
    char const* text = std::getenv("CONFRAME_FLOAT_SCALE");
    // Unset or empty means 1. Base 0 accepts decimal, octal and 0x forms, and a result of 0 makes
    // the random loops run no iterations.
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : 1;
}

TEST_P(Ext80Mpfr, CorrectlyRoundedOnFiniteOperands)
{
    // Has to outlive the loop: MPFR's exponent range is library state, not part of a number, and
    // exact_rounding depends on it.
    ext_range_scope const range;
    binary_case const c = GetParam();
    // The first two letters of the name vary the seed, giving each operation its own repeatable
    // sequence: "add" yields 0xA11CE + 0x6164 = 0xA7332.
    operand_source source(0xA11CE + static_cast<std::uint64_t>(c.name[0]) * 0x100 + static_cast<std::uint64_t>(c.name[1]));
    int failures = 0;
    // Skipped operands count toward the total, and ten mismatches end the run to keep the report
    // readable.
    for (std::uint64_t i = 0, n = 60'000 * scale(); i < n && failures < 10; ++i) {
        auto const [a, b] = (source.*c.operands)();
        // After the finite checks, a zero significand can only mean a zero divisor.
        if (!is_finite(a) || !is_finite(b) || (c.soft == ext_div && b.sig == 0)) {
            continue;
        }
        mpfr_number x;
        mpfr_number y;
        from_ext80(x.get(), a);
        from_ext80(y.get(), b);
        auto const [expected, inexact] =
            exact_rounding([&](mpfr_ptr r) { return c.reference(r, x.get(), y.get(), MPFR_RNDN); });
        unsigned flags = 0;
        ext80 const actual = c.soft(a, b, flags);
        // Bits are compared so that the sign of a zero counts. Of the flags, only inexact has a
        // counterpart in the reference result.
        if (!same_bits(actual, expected) || ((flags & fl_inexact) != 0) != inexact) {
            ++failures;
            ADD_FAILURE() << c.name << "(" << hex(a) << ", " << hex(b) << ")\n  soft: " << hex(actual) << " "
                          << flag_names(flags) << "\n  mpfr: " << hex(expected) << (inexact ? " inexact" : " exact");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, Ext80Mpfr,
                         ::testing::Values(binary_case{"add", mpfr_add, ext_add, &operand_source::sum_operands},
                                           binary_case{"sub", mpfr_sub, ext_sub, &operand_source::sum_operands},
                                           binary_case{"mul", mpfr_mul, ext_mul, &operand_source::product_operands},
                                           binary_case{"div", mpfr_div, ext_div, &operand_source::quotient_operands}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(Ext80MpfrSqrt, CorrectlyRoundedOnFiniteOperands)
{
    ext_range_scope const range;
    operand_source source(0x5A27);
    int failures = 0;
    for (std::uint64_t i = 0, n = 60'000 * scale(); i < n && failures < 10; ++i) {
        ext80 a = source.radicand();
        // Clears the sign because radicand() can return negative values, whose roots would be NaN.
        a.sign_exp &= 0x7FFF;
        if (!is_finite(a)) {
            continue;
        }
        mpfr_number x;
        from_ext80(x.get(), a);
        auto const [expected, inexact] = exact_rounding([&](mpfr_ptr r) { return mpfr_sqrt(r, x.get(), MPFR_RNDN); });
        unsigned flags = 0;
        ext80 const actual = ext_sqrt(a, flags);
        if (!same_bits(actual, expected) || ((flags & fl_inexact) != 0) != inexact) {
            ++failures;
            ADD_FAILURE() << "sqrt(" << hex(a) << ")\n  soft: " << hex(actual) << " " << flag_names(flags)
                          << "\n  mpfr: " << hex(expected) << (inexact ? " inexact" : " exact");
        }
    }
}

#else

// Keeps the suite visible as skipped in builds without MPFR.
TEST(Ext80Mpfr, NeedsMpfr) { GTEST_SKIP() << "built without MPFR"; }

#endif

} // namespace
} // namespace conframe::test
