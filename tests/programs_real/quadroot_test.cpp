// quadroot: the kind of the roots and their values, its faults, and the same
// computed by the model for coefficients drawn at random.

#include <cmath>
#include <string>

#include "extended_model.h"
#include "random_inputs.h"
#include "random_runs.h"
#include "real_run.h"

namespace conframe::real_tests {
namespace {

using model::Extended;

constexpr Case table[] = {
    {"1,2,1\n", "The equationhas two equal roots: -1.0000\r\n", "", 0},
    {"1,-3,2\n", "The equationhas distinct real roots:  2.0000and   1.0000\r\n", "", 0},
    {"2,3,1\n", "The equationhas distinct real roots: -0.5000and  -1.0000\r\n", "", 0},
    {"1,2,5\n",
     "The equationhas complex roots:\r\n -1.0000+  2.0000i\r\n -1.0000-  2.0000i\r\n", "", 0},
    {"0,1,2\n", "The equationis not quadratic", "", 0},
    // The single nearest 1e-06 lies below the double threshold; the next one above it.
    {"0.000001,1,1\n", "The equationis not quadratic", "", 0},
    {"-0.000001,1,1\n", "The equationis not quadratic", "", 0},
    {"1.00000011e-06,0,0\n", "The equationhas two equal roots: -0.0000\r\n", "", 0},
    // The discriminant rounds to within 1e-06 of zero.
    {"1,2,1.0000001\n", "The equationhas two equal roots: -1.0000\r\n", "", 0},
    // A discriminant of the single nearest 1e-06 counts as zero, the next one
    // above does not; likewise below zero.
    {"1,0,-2.49999999e-07\n", "The equationhas two equal roots: -0.0000\r\n", "", 0},
    {"1,0,-2.50000028e-07\n", "The equationhas distinct real roots:  0.0005and  -0.0005\r\n", "",
     0},
    {"1,0,2.49999999e-07\n", "The equationhas two equal roots: -0.0000\r\n", "", 0},
    {"1,0,2.50000028e-07\n",
     "The equationhas complex roots:\r\n -0.0000+  0.0005i\r\n -0.0000-  0.0005i\r\n", "", 0},
    // The sign of a zero root survives: -b is -0.
    {"1,0,0\n", "The equationhas two equal roots: -0.0000\r\n", "", 0},
    {"-1,0,0\n", "The equationhas two equal roots:  0.0000\r\n", "", 0},
    // Roots that are ties at the fourth decimal go to the even digit.
    {"32,-1,0\n", "The equationhas distinct real roots:  0.0312and   0.0000\r\n", "", 0},
    {"32,-3,0\n", "The equationhas distinct real roots:  0.0938and   0.0000\r\n", "", 0},
    // Unassigned coefficients read as zero.
    {"", "The equationis not quadratic", "", 0},
    {"1\n", "The equationhas two equal roots: -0.0000\r\n", "", 0},
    {"1,-2\n", "The equationhas distinct real roots:  2.0000and   0.0000\r\n", "", 0},
    // The discriminant too large for a single.
    {"1,1e20,1\n", "The equation", "Overflow", 1},
    {"1,1.8446744e19,0\n", "The equation", "Overflow", 1},
    {"-1,1,1e38\n", "The equation", "Overflow", 1},
    // b*b - 4*a*c at exactly 2^128 - 2^103, and one unit of c below it.
    {"1,1.8446744e19,2.5353012e30\n", "The equation", "Overflow", 1},
    {"1,1.8446744e19,2.5353015e30\n",
     "The equationhas distinct real roots:-274877906944.0000and -18446744073709551600.0000\r\n", "",
     0},
    {"1,1.8446743e19,0\n",
     "The equationhas distinct real roots:-16384.0000and -18446742974197923800.0000\r\n", "", 0},
    // Infinities and NaNs.
    {"+INF,1,1\n", "The equation", "Domain", 1},
    {"-INF,1,-1\n", "The equation", "Domain", 1},
    {"1,+INF,1\n", "The equation", "Domain", 1},
    {"1,-INF,1\n", "The equation", "Domain", 1},
    {"+NAN,1,1\n", "The equation", "Domain", 1},
    {"-NAN,1,1\n", "The equation", "Domain", 1},
    {"1,+NAN,1\n", "The equation", "Domain", 1},
    {"1,1,-NAN\n", "The equation", "Domain", 1},
    {"0,+INF,1\n", "The equationis not quadratic", "", 0},
    {"0,+NAN,-NAN\n", "The equationis not quadratic", "", 0},
    {"1,2,+INF\n", "The equationhas complex roots:\r\n -1.0000+    +INFi\r\n -1.0000-    +INFi\r\n",
     "", 0},
    {"1,2,-INF\n", "The equationhas distinct real roots:    +INFand     -INF\r\n", "", 0},
    {"1,2,1e39\n", "The equationhas complex roots:\r\n -1.0000+    +INFi\r\n -1.0000-    +INFi\r\n",
     "", 0},
    // A number beyond the extended range stops the read, before any output.
    {"2e4932\n", "", "Overflow", 1},
    {"1,2e4932,1\n", "", "Overflow", 1},
};

class QuadrootTable : public testing::TestWithParam<Mode> {};

TEST_P(QuadrootTable, WritesTheRootsOrStops) { expect_table("quadroot", table, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Modes, QuadrootTable, testing::ValuesIn(all_modes), ModeName());

// The program's steps, each operation checked for the conditions that stop it.
void quadroot(float a, float b, float c, std::string& written) {
  using namespace model;
  const auto twice_a = [&] { return mul(a, 2.0L); };
  written += "The equation";
  if (!greater(std::fabs(static_cast<double>(a)), Extended{1e-06})) {
    written += "is not quadratic";
    return;
  }
  const float disc = store_single(sub(mul(b, b), mul(mul(a, 4.0L), c)));
  const Extended minus_b = -Extended{b};
  if (!greater(std::fabs(static_cast<double>(disc)), Extended{1e-06})) {
    const double root = to_output(div(minus_b, twice_a()));
    written += "has two equal roots:" + fixed_text(root, 8, 4) + "\r\n";
  } else if (greater(disc, Extended{1e-06})) {
    const float x1 = store_single(div(add(std::sqrt(Extended{disc}), minus_b), twice_a()));
    const float x2 = store_single(div(sub(minus_b, std::sqrt(Extended{disc})), twice_a()));
    written += "has distinct real roots:" + fixed_text(x1, 8, 4) + "and " + fixed_text(x2, 8, 4) +
               "\r\n";
  } else {
    const float realpart = store_single(div(minus_b, twice_a()));
    const float imagpart = store_single(div(std::sqrt(-Extended{disc}), twice_a()));
    const std::string real_text = fixed_text(realpart, 8, 4);
    const std::string imag_text = fixed_text(imagpart, 8, 4);
    written += "has complex roots:\r\n" + real_text + "+" + imag_text + "i\r\n" + real_text + "-" +
               imag_text + "i\r\n";
  }
}

struct Coefficients {
  float a, b, c;
};

// Coefficients of every kind: across magnitudes, of small integers, with a
// discriminant near zero or near the threshold, `a` near the threshold,
// and with zeros, infinities, NaNs and subnormals among them.
Coefficients draw_coefficients(Draw& draw) {
  const float threshold = 1e-06f;  // the single nearest, just below 1e-06
  switch (draw.integer(0, 8)) {
    case 0:
      return {draw.magnitude(-20, 20), draw.magnitude(-20, 20), draw.magnitude(-20, 20)};
    case 1:  // wide enough for the discriminant to overflow
      return {draw.magnitude(-40, 70), draw.magnitude(-40, 70), draw.magnitude(-40, 70)};
    case 2:  // a discriminant near the largest single, with roots of ordinary size
      return {draw.magnitude(60, 64), draw.magnitude(60, 66), draw.magnitude(60, 64)};
    case 3:
      return {static_cast<float>(draw.integer(-40, 40)), static_cast<float>(draw.integer(-40, 40)),
              static_cast<float>(draw.integer(-40, 40))};
    case 4: {  // b*b close to 4*a*c
      const float a = draw.magnitude(-4, 4);
      const float b = draw.magnitude(-13, -6);
      const float c = static_cast<float>(Extended{b} * b / (4 * Extended{a}));
      return {a, b, Draw::nudged(c, draw.integer(-4, 4))};
    }
    case 5: {  // a discriminant of exactly the singles around the threshold
      const float a = std::ldexp(draw.chance(0.5) ? 1.0f : -1.0f, draw.integer(-3, 3));
      const float near = draw.chance(0.5) ? threshold : -threshold;
      const float disc = Draw::nudged(near, draw.integer(-3, 3));
      return {a, 0.0f, -disc / (4 * a)};
    }
    case 6: {  // b*b rounded to the singles around the threshold
      const float b = Draw::nudged(0.001f, draw.integer(-40, 40));
      return {1.0f, draw.chance(0.5) ? b : -b, 0.0f};
    }
    case 7: {
      const float a = Draw::nudged(threshold, draw.integer(-2, 3));
      return {draw.chance(0.5) ? a : -a, draw.magnitude(-20, 20), draw.magnitude(-20, 20)};
    }
    default: {
      Coefficients k{draw.magnitude(-20, 20), draw.magnitude(-20, 20), draw.magnitude(-20, 20)};
      for (float* x : {&k.a, &k.b, &k.c})
        if (draw.chance(0.4)) *x = draw.special();
      return k;
    }
  }
}

TEST(QuadrootModel, AgreesWithTheProgramOnRandomCoefficients) {
  if (!model::host_has_x87_extended()) GTEST_SKIP() << "the model needs the x87 extended format";
  Draw draw(20261230);
  expect_random_runs("quadroot", 400, [&] {
    const Coefficients k = draw_coefficients(draw);
    return Predicted{typed(k.a) + "," + typed(k.b) + "," + typed(k.c) + "\n",
                     model::predict([&](std::string& written) {
                       quadroot(k.a, k.b, k.c, written);
                     })};
  });
}

}  // namespace
}  // namespace conframe::real_tests
