// gradeband: the letter of the truncated tenth's low 16 bits, the stop when
// the tenth cannot be converted, and the same computed by the model for
// random scores.

#include <cmath>
#include <cstdint>
#include <string>

#include "extended_model.h"
#include "random_inputs.h"
#include "random_runs.h"
#include "real_run.h"

namespace conframe::real_tests {
namespace {

using model::Extended;

constexpr Case table[] = {
    {"95\n", "A\r\n", "", 0},
    {"100\n", "A\r\n", "", 0},
    {"105\n", "A\r\n", "", 0},
    {"109.99999\n", "A\r\n", "", 0},
    {"110\n", "E\r\n", "", 0},
    {"90\n", "A\r\n", "", 0},
    {"89.9\n", "B\r\n", "", 0},
    {"80\n", "B\r\n", "", 0},
    {"79.99999\n", "C\r\n", "", 0},
    {"70\n", "C\r\n", "", 0},
    {"69.99999\n", "D\r\n", "", 0},
    {"60\n", "D\r\n", "", 0},
    {"59.9\n", "E\r\n", "", 0},
    {"0\n", "E\r\n", "", 0},
    {"-5\n", "E\r\n", "", 0},
    {"-9.99\n", "E\r\n", "", 0},
    {"-60\n", "E\r\n", "", 0},
    {"", "E\r\n", "", 0},
    // Only the low 16 bits of the truncated tenth select the letter.
    {"65536\n", "E\r\n", "", 0},
    {"655420\n", "D\r\n", "", 0},
    {"655460\n", "A\r\n", "", 0},
    {"-655300\n", "D\r\n", "", 0},
    {"-655420\n", "E\r\n", "", 0},
    // The tenth must fit a signed 64-bit integer: 5*2^64 does not; the single
    // below it does, and so does -5*2^64, whose tenth is -2^63.
    {"92233711572454735872\n", "E\r\n", "", 0},
    {"-92233720368547758080\n", "E\r\n", "", 0},
    {"92233720368547758080\n", "", "Domain", 1},
    {"-92233729164640780288\n", "", "Domain", 1},
    {"1e20\n", "", "Domain", 1},
    {"+INF\n", "", "Domain", 1},
    {"-INF\n", "", "Domain", 1},
    {"1e39\n", "", "Domain", 1},
    {"+NAN\n", "", "Domain", 1},
    {"-NAN\n", "", "Domain", 1},
    {"2e4932\n", "", "Overflow", 1},
};

class GradebandTable : public testing::TestWithParam<Mode> {};

TEST_P(GradebandTable, WritesTheLetterOrStops) { expect_table("gradeband", table, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Modes, GradebandTable, testing::ValuesIn(all_modes), ModeName());

// The quotient truncated toward zero to a signed 64-bit integer; beyond
// that range, or for a NaN or an infinity, an invalid operation.
int64_t truncated(Extended quotient) {
  if (!std::isfinite(quotient)) model::stop("Domain");
  const Extended whole = std::trunc(quotient);
  if (whole < -0x1p63L || whole >= 0x1p63L) model::stop("Domain");
  return static_cast<int64_t>(whole);
}

void gradeband(float grade, std::string& written) {
  const int16_t x = static_cast<int16_t>(static_cast<uint16_t>(
      static_cast<uint64_t>(truncated(model::div(grade, 10.0L))) & 0xffffu));
  switch (x) {
    case 10:
    case 9: written += "A\r\n"; break;
    case 8: written += "B\r\n"; break;
    case 7: written += "C\r\n"; break;
    case 6: written += "D\r\n"; break;
    default: written += "E\r\n"; break;
  }
}

// Scores in the bands and at their edges, far out where the tenth wraps in
// 16 bits, and at the ends of the 64-bit range.
float draw_score(Draw& draw) {
  const float far_limit = 0x1p66f * 1.25f;  // 5*2^64
  switch (draw.integer(0, 7)) {
    case 0:
    case 6:
    case 7: return static_cast<float>(draw.integer(-300, 1300) / 10.0);
    case 1: {  // a step away from zero would be a subnormal score
      const float edge = 10.0f * draw.integer(-2, 12);
      return edge == 0 ? edge : Draw::nudged(edge, draw.integer(-3, 3));
    }
    case 2: {
      const int tenth = 65536 * draw.integer(-300, 300) + draw.integer(-12, 12);
      return static_cast<float>(10.0 * tenth + draw.integer(0, 9));
    }
    case 3: return draw.magnitude(7, 67);
    case 4:
      return Draw::nudged(draw.chance(0.5) ? far_limit : -far_limit, draw.integer(-3, 3));
    default: return draw.chance(0.5) ? draw.special() : draw.magnitude(-30, 7);
  }
}

TEST(GradebandModel, AgreesWithTheProgramOnRandomScores) {
  if (!model::host_has_x87_extended()) GTEST_SKIP() << "the model needs the x87 extended format";
  Draw draw(30122026);
  expect_random_runs("gradeband", 400, [&] {
    const float grade = draw_score(draw);
    return Predicted{typed(grade) + "\n",
                     model::predict([&](std::string& written) { gradeband(grade, written); })};
  });
}

}  // namespace
}  // namespace conframe::real_tests
