// The model's own rules checked on values whose results are known, so that a
// disagreement in the random runs points at the program.

#include "extended_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "random_inputs.h"

namespace conframe::real_tests::model {
namespace {

// A skip in SetUp keeps the test body from running, so no expectation is evaluated where long
// double has another format.
class ExtendedModel : public testing::Test {
 protected:
  void SetUp() override {
    if (!host_has_x87_extended()) GTEST_SKIP() << "the model needs the x87 extended format";
  }
};

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

// Returns "" when the operation completes. Only Fault is caught, so an Unpredicted escapes and
// fails the test. The view outlives the exception because stop is given string literals.
std::string_view fault_of(auto operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    return fault.text;
  }
  return "";
}

TEST_F(ExtendedModel, StoresIntoASingleToNearestEvenWithGradualUnderflow) {
  // Singles near zero are 2^-149 apart, so 2^-150 is a tie and goes to the even 0. The slightest
  // excess gives 1 unit, and 3 * 2^-150, a tie between 1 and 2 units, goes to 2.
  EXPECT_EQ(bits(store_single(0x1p-150L)), 0u);
  EXPECT_EQ(bits(store_single(0x1p-150L + 0x1p-200L)), 1u);
  EXPECT_EQ(bits(store_single(0x3p-150L)), 2u);
  EXPECT_EQ(bits(store_single(-0x1p-151L)), 0x80000000u);
  // A quarter unit below the smallest normal single, so it rounds up out of the subnormals.
  EXPECT_EQ(bits(store_single(0x1p-126L - 0x1p-151L)), 0x00800000u);
  EXPECT_EQ(bits(store_single(1.0L + 0x1p-24L)), 0x3f800000u);
  EXPECT_EQ(bits(store_single(1.0L + 0x3p-24L)), 0x3f800002u);
}

TEST_F(ExtendedModel, OverflowsAtTheMagnitudeThatRoundsTo2To128) {
  // Halfway between the largest single, 2^128 - 2^104, and 2^128; the tie goes to 2^128. Taking
  // off 2^64 gives the next lower extended value, which still rounds down.
  const Extended limit = 0x1p128L - 0x1p103L;
  EXPECT_EQ(bits(store_single(limit - 0x1p64L)), 0x7f7fffffu);
  EXPECT_EQ(fault_of([&] { store_single(limit); }), "Overflow");
  EXPECT_EQ(fault_of([&] { store_single(-limit); }), "Overflow");
  EXPECT_EQ(fault_of([&] { store_single(1e4000L); }), "Overflow");
  // An infinity is stored as it is; only finite values can overflow.
  EXPECT_EQ(fault_of([] { store_single(HUGE_VALL); }), "");
}

TEST_F(ExtendedModel, StopsAtInvalidOperationsButLetsQuietNaNsThrough) {
  const Extended inf = HUGE_VALL;
  const Extended nan = typed_nan(true);
  EXPECT_EQ(fault_of([&] { add(inf, -inf); }), "Domain");
  EXPECT_EQ(fault_of([&] { sub(inf, inf); }), "Domain");
  EXPECT_EQ(fault_of([&] { mul(-0.0L, inf); }), "Domain");
  EXPECT_EQ(fault_of([&] { div(0.0L, -0.0L); }), "Domain");
  EXPECT_EQ(fault_of([&] { div(inf, -inf); }), "Domain");
  EXPECT_EQ(fault_of([&] { div(1.0L, 0.0L); }), "Divide by 0");
  EXPECT_EQ(fault_of([&] { greater(nan, 1.0L); }), "Domain");
  // The NaN check comes before the tests for zeros and infinities, so a NaN operand never stops
  // the arithmetic, only a comparison.
  EXPECT_EQ(fault_of([&] { mul(nan, 0.0L); }), "");
  EXPECT_TRUE(std::signbit(mul(2.0L, nan)));
  EXPECT_TRUE(std::signbit(sub(1.0L, nan)));
  EXPECT_EQ(add(inf, 1e4000L), inf);
  EXPECT_EQ(sub(1.0L, inf), -inf);
  EXPECT_EQ(fault_of([] { mul(1e4000L, 1e4000L); }), "Overflow");
}

TEST_F(ExtendedModel, PrintsTheExactValueRoundedHalfToEven) {
  EXPECT_EQ(fixed_text(1, 8, 4), "  1.0000");
  EXPECT_EQ(fixed_text(-0.0, 8, 4), " -0.0000");
  EXPECT_EQ(fixed_text(-0.00004f, 8, 4), " -0.0000");
  // The single nearest 0.00005 lies just below it and the double just above, so the two round
  // apart.
  EXPECT_EQ(fixed_text(0.00005f, 8, 4), "  0.0000");
  EXPECT_EQ(fixed_text(0.00005, 8, 4), "  0.0001");
  // Exact ties: 312.5 and 937.5 ten-thousandths go to the even 312 and 938.
  EXPECT_EQ(fixed_text(0.03125, 8, 4), "  0.0312");
  EXPECT_EQ(fixed_text(0.09375, 8, 4), "  0.0938");
  EXPECT_EQ(fixed_text(0.99996f, 8, 4), "  1.0000");
  EXPECT_EQ(fixed_text(9.99996f, 8, 4), " 10.0000");
  // Text wider than the field is kept whole, never cut.
  EXPECT_EQ(fixed_text(123456.7f, 8, 4), "123456.7031");
  EXPECT_EQ(fixed_text(9518.25, 15, 4), "      9518.2500");
  EXPECT_EQ(fixed_text(typed_nan(true), 15, 4), "           -NAN");
  EXPECT_EQ(fixed_text(HUGE_VAL, 8, 4), "    +INF");
  EXPECT_EQ(fixed_text(-HUGE_VAL, 5, 2), " -INF");
  EXPECT_EQ(fixed_text(0.125, 5, 2), " 0.12");
  EXPECT_EQ(fixed_text(0.375, 5, 2), " 0.38");
  EXPECT_EQ(fixed_text(2.675f, 5, 2), " 2.67");
  EXPECT_EQ(fixed_text(0.999f, 5, 2), " 1.00");
  EXPECT_EQ(fixed_text(99.999f, 5, 2), "100.00");
  EXPECT_EQ(fixed_text(-0.004f, 5, 2), "-0.00");
}

// Beyond 18 - p digits ahead of the point only 18 significant digits come
// from the value, which the host's printf does not do.
TEST_F(ExtendedModel, HasNoTextForMagnitudesBeyondTheExactRange) {
  // With 4 decimals the limit is 10^14, and this value is just under it. With 2 decimals it is
  // 10^16, which is itself refused.
  EXPECT_EQ(fixed_text(99999999999999.98, 8, 4), "99999999999999.9844");
  EXPECT_THROW(fixed_text(123456789012345.67, 8, 4), Unpredicted);
  EXPECT_THROW(fixed_text(1e16, 5, 2), Unpredicted);
}

TEST(TypedInput, ReadsBackAsTheSameSingle) {
  // Nine significant digits are enough to identify any single.
  EXPECT_EQ(typed(0.1f), "0.100000001");
  EXPECT_EQ(typed(-0.0f), "-0");
  EXPECT_EQ(typed(typed_nan(true)), "-NAN");
  EXPECT_EQ(typed(-HUGE_VALF), "-INF");
  EXPECT_EQ(typed(std::bit_cast<float>(2u)), "2.80259693e-45");
  // Some finite singles have no typed form and throw, so inputs drawn for a program must avoid
  // them.
  EXPECT_THROW(typed(std::bit_cast<float>(1u)), std::logic_error);
  EXPECT_THROW(typed(3e38f), std::logic_error);
}

}  // namespace
}  // namespace conframe::real_tests::model
