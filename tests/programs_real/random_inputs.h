#pragma once

// Random single-precision inputs across magnitudes, and the text that types
// each one so that the program reads back exactly that value.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace conframe::real_tests {

class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}

  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }

  // A value of either sign with a binary exponent from `low` to `high` and
  // random significand bits.
  float magnitude(int low, int high) {
    const uint32_t fraction = static_cast<uint32_t>(engine_()) & 0x7fffffu;
    const uint32_t exponent = static_cast<uint32_t>(integer(low, high) + 127);
    const uint32_t sign = chance(0.5) ? 0x80000000u : 0u;
    return std::bit_cast<float>(sign | exponent << 23 | fraction);
  }

  // A value `steps` units of the last place away from `x`, up or down.
  static float nudged(float x, int steps) {
    for (; steps > 0; --steps) x = std::nextafter(x, std::numeric_limits<float>::infinity());
    for (; steps < 0; ++steps) x = std::nextafter(x, -std::numeric_limits<float>::infinity());
    return x;
  }

  // Zeros, infinities, NaNs and subnormals of either sign.
  float special() {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float value = 0;
    switch (integer(0, 4)) {
      case 0: value = 0.0f; break;
      case 1: value = inf; break;
      case 2: value = nan; break;
      case 3:  // the smallest subnormal does not read back from nine digits
        value = std::bit_cast<float>(static_cast<uint32_t>(integer(2, 0x7fffff)));
        break;
      default: value = std::numeric_limits<float>::min(); break;
    }
    return chance(0.5) ? -value : value;
  }

 private:
  std::mt19937_64 engine_;
};

// The text that the program reads back as `x`: nine significant digits for
// a number, the signed words for infinities and NaNs. Magnitudes from 2^127
// up are read by truncation and the smallest subnormal by a rule of its own,
// so those are no inputs of the random tests.
inline std::string typed(float x) {
  if (std::isinf(x)) return x < 0 ? "-INF" : "+INF";
  if (std::isnan(x)) return std::signbit(x) ? "-NAN" : "+NAN";
  if (std::fabs(x) >= 0x1p127f || (x != 0 && std::fabs(x) < 0x1p-148f))
    throw std::logic_error("no exact text for this value");
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(x));
  if (std::bit_cast<uint32_t>(static_cast<float>(std::strtold(text, nullptr))) !=
      std::bit_cast<uint32_t>(x))
    throw std::logic_error("the text does not read back");
  return text;
}

// The bit pattern that reading a signed NaN stores.
inline float typed_nan(bool negative) {
  const float nan = std::bit_cast<float>(0x7fc00000u);
  return negative ? -nan : nan;
}

}  // namespace conframe::real_tests
