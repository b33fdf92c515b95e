// freightcharge: the discount bands, the charge in extended precision, its
// faults, and the same computed by the model for random orders.

#include <cmath>
#include <string>
#include <utility>

#include "extended_model.h"
#include "random_inputs.h"
#include "random_runs.h"
#include "real_run.h"

namespace conframe::real_tests {
namespace {

using model::Extended;

constexpr Case table[] = {
    {"1,1,300\n", "freight=       294.0000", "", 0},
    {"1,1,250\n", "freight=       245.0000", "", 0},
    {"1,1,249\n", "freight=       249.0000", "", 0},
    {"1,1,499\n", "freight=       489.0200", "", 0},
    {"1,0.5,500\n", "freight=       237.5000", "", 0},
    {"1,1,999\n", "freight=       949.0500", "", 0},
    {"0.5,0.5,1000\n", "freight=       230.0000", "", 0},
    {"1,1,1999\n", "freight=      1839.0800", "", 0},
    {"1,1,2000\n", "freight=      1800.0000", "", 0},
    {"0.25,0.5,2999\n", "freight=       337.3875", "", 0},
    {"0.25,1,3000\n", "freight=       637.5000", "", 0},
    {"1,1,32767\n", "freight=     27851.9492", "", 0},
    // Negative distances: band 0 from -249 to -1; below, no band sets the
    // discount, which keeps its starting value 0.
    {"1,1,-100\n", "freight=      -100.0000", "", 0},
    {"1,1,-249\n", "freight=      -249.0000", "", 0},
    {"1,1,-250\n", "freight=      -250.0000", "", 0},
    {"1,1,-32768\n", "freight=    -32768.0000", "", 0},
    // The distance is read as an integer: the fraction is not part of it.
    {"1,1,300.9\n", "freight=       294.0000", "", 0},
    // The products stay extended until the charge is stored.
    {"3.7,10.5,250\n", "freight=      9518.2500", "", 0},
    // Unassigned values read as zero.
    {"", "freight=         0.0000", "", 0},
    {"2,3\n", "freight=         0.0000", "", 0},
    {"-1,1,0\n", "freight=        -0.0000", "", 0},
    // The charge underflows to zero, or overflows the single.
    {"1e-30,1e-30,1\n", "freight=         0.0000", "", 0},
    {"-1e-30,1e-30,1\n", "freight=        -0.0000", "", 0},
    {"1e30,1e10,100\n", "", "Overflow", 1},
    // A charge of exactly 2^128 - 2^103 overflows; 31 * 2^103 less is stored.
    {"1082401,1.01412048e31,31\n", "", "Overflow", 1},
    {"-1082401,1.01412048e31,31\n", "", "Overflow", 1},
    {"1082400,1.01412048e31,31\n", "freight=340282042402384805000000000000000000000.0", "", 0},
    {"3.4028236e38,1,1\n", "freight=340282346638528860000000000000000000000.0", "", 0},
    {"3.4028236e38,1.00000012,1\n", "", "Overflow", 1},
    {"-1e30,1e10,-100\n", "", "Overflow", 1},
    // Infinities and NaNs: a stop only where an infinity meets a zero.
    {"+INF,0,100\n", "", "Domain", 1},
    {"0,-INF,100\n", "", "Domain", 1},
    {"+INF,1,0\n", "", "Domain", 1},
    {"+INF,1,100\n", "freight=           +INF", "", 0},
    {"+INF,1,-100\n", "freight=           -INF", "", 0},
    {"1,-INF,3000\n", "freight=           -INF", "", 0},
    {"1e39,1,1\n", "freight=           +INF", "", 0},
    {"+NAN,1,100\n", "freight=           +NAN", "", 0},
    {"-NAN,1,100\n", "freight=           -NAN", "", 0},
    {"1,+NAN,0\n", "freight=           +NAN", "", 0},
    {"+NAN,+INF,0\n", "freight=           +NAN", "", 0},
    {"2e4932\n", "", "Overflow", 1},
    // "%d" reads the 2 and leaves the rest.
    {"1,1,2e4932\n", "freight=         2.0000", "", 0},
};

class FreightchargeTable : public testing::TestWithParam<Mode> {};

TEST_P(FreightchargeTable, WritesTheChargeOrStops) {
  expect_table("freightcharge", table, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, FreightchargeTable, testing::ValuesIn(all_modes), ModeName());

// The discount in percent of a distance; a band that no case covers keeps
// the starting value.
float discount(int16_t distance) {
  const int band = distance >= 3000 ? 12 : distance / 250;
  if (band == 0) return 0;
  if (band == 1) return 2;
  if (band >= 2 && band <= 3) return 5;
  if (band >= 4 && band <= 7) return 8;
  if (band >= 8 && band <= 11) return 10;
  if (band == 12) return 15;
  return 0;
}

void freightcharge(float p, float w, int16_t s, std::string& written) {
  using namespace model;
  const float d = discount(s);
  const Extended charge = mul(mul(mul(p, w), static_cast<Extended>(s)), sub(1.0L, div(d, 100.0L)));
  const float f = store_single(charge);
  written += "freight=" + fixed_text(f, 15, 4);
}

struct Order {
  float price, weight;
  int16_t distance;
};

// Distances at the edges of the bands and anywhere in the 16-bit range.
int16_t draw_distance(Draw& draw) {
  if (draw.chance(0.3)) return static_cast<int16_t>(draw.integer(-32768, 32767));
  const int edge = 250 * draw.integer(-2, 13) + draw.integer(-1, 1);
  return static_cast<int16_t>(draw.chance(0.2) ? edge - 251 : edge);
}

Order draw_order(Draw& draw) {
  Order order{draw.magnitude(-10, 14), draw.magnitude(-10, 14), draw_distance(draw)};
  switch (draw.integer(0, 6)) {
    case 0:  // wide enough to overflow or to underflow the charge
      order.price = draw.magnitude(-80, 80);
      order.weight = draw.magnitude(-80, 80);
      break;
    case 1:  // prices in cents, weights in quarters
      order.price = static_cast<float>(draw.integer(1, 100000) / 100.0);
      order.weight = draw.integer(1, 4000) / 4.0f;
      break;
    case 2:
      if (draw.chance(0.5)) order.price = draw.special();
      if (draw.chance(0.5)) order.weight = draw.special();
      if (draw.chance(0.3)) order.distance = 0;
      break;
    case 3: {  // a charge near the largest single
      if (order.distance == 0) order.distance = 1;
      order.price = draw.magnitude(40, 80);
      const int scale = std::ilogb(order.price) + std::ilogb(static_cast<float>(order.distance));
      order.weight = draw.magnitude(127 - scale - 1, 127 - scale);
      break;
    }
    case 4:  // an infinity that may meet a zero
      order.price = draw.chance(0.5) ? HUGE_VALF : -HUGE_VALF;
      if (draw.chance(0.4)) order.weight = draw.chance(0.5) ? 0.0f : -0.0f;
      if (draw.chance(0.4)) order.distance = 0;
      if (draw.chance(0.5)) std::swap(order.price, order.weight);
      break;
    default: break;
  }
  return order;
}

TEST(FreightchargeModel, AgreesWithTheProgramOnRandomOrders) {
  if (!model::host_has_x87_extended()) GTEST_SKIP() << "the model needs the x87 extended format";
  Draw draw(31122026);
  expect_random_runs("freightcharge", 400, [&] {
    const Order o = draw_order(draw);
    return Predicted{
        typed(o.price) + "," + typed(o.weight) + "," + std::to_string(o.distance) + "\n",
        model::predict([&](std::string& written) {
          freightcharge(o.price, o.weight, o.distance, written);
        })};
  });
}

}  // namespace
}  // namespace conframe::real_tests
