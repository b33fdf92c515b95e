#pragma once

// An independent model of the programs' arithmetic on the host's x87
// extended format: each operation of a program is done here with the rule
// that makes it stop (invalid operation, division by zero, overflow) checked
// before its result is used, and values are stored into singles and handed to
// output as the 16-bit machine does. Only valid where `long double` is the
// 80-bit format with its 64-bit significand.

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace conframe::real_tests::model {

using Extended = long double;

inline bool host_has_x87_extended() {
  return std::numeric_limits<long double>::digits == 64 &&
         std::numeric_limits<long double>::max_exponent == 16384 &&
         std::numeric_limits<long double>::radix == 2;
}

// Thrown at the operation that stops the program; `text` names the condition.
struct Fault {
  std::string_view text;
};

// Thrown where the model cannot say what the program prints: a value outside
// the range in which the host's printf rounds as the program does, or two
// NaNs of different signs meeting, where either may become the result.
struct Unpredicted {};

[[noreturn]] inline void stop(std::string_view text) { throw Fault{text}; }

// A quiet NaN operand is the result, unchanged.
inline bool nan_passes(Extended x, Extended y, Extended& result) {
  if (std::isnan(x) && std::isnan(y) && std::signbit(x) != std::signbit(y)) throw Unpredicted{};
  if (std::isnan(x)) {
    result = x;
    return true;
  }
  if (std::isnan(y)) {
    result = y;
    return true;
  }
  return false;
}

// A finite result too large for the extended format; no input of the programs
// reaches it, but the model must not hide one.
inline Extended checked(Extended result) {
  if (std::isinf(result)) stop("Overflow");
  return result;
}

inline Extended add(Extended x, Extended y) {
  Extended nan = 0;
  if (nan_passes(x, y, nan)) return nan;
  if (std::isinf(x) || std::isinf(y)) {
    if (std::isinf(x) && std::isinf(y) && std::signbit(x) != std::signbit(y)) stop("Domain");
    return x + y;
  }
  return checked(x + y);
}

inline Extended sub(Extended x, Extended y) {
  Extended nan = 0;
  if (nan_passes(x, y, nan)) return nan;
  if (std::isinf(x) || std::isinf(y)) {
    if (std::isinf(x) && std::isinf(y) && std::signbit(x) == std::signbit(y)) stop("Domain");
    return x - y;
  }
  return checked(x - y);
}

inline Extended mul(Extended x, Extended y) {
  Extended nan = 0;
  if (nan_passes(x, y, nan)) return nan;
  if ((std::isinf(x) && y == 0) || (x == 0 && std::isinf(y))) stop("Domain");
  if (std::isinf(x) || std::isinf(y)) return x * y;
  return checked(x * y);
}

inline Extended div(Extended x, Extended y) {
  Extended nan = 0;
  if (nan_passes(x, y, nan)) return nan;
  if ((x == 0 && y == 0) || (std::isinf(x) && std::isinf(y))) stop("Domain");
  if (y == 0) stop("Divide by 0");
  if (std::isinf(x) || std::isinf(y)) return x / y;
  return checked(x / y);
}

// Comparisons stop at a NaN.
inline bool greater(Extended x, Extended y) {
  if (std::isnan(x) || std::isnan(y)) stop("Domain");
  return x > y;
}

// The largest finite magnitude that does not round to 2^128.
inline constexpr Extended single_overflow_limit = 0x1p128L - 0x1p103L;

// Storing into a single: rounded to nearest even, gradually underflowing;
// a finite magnitude that rounds to 2^128 or more overflows.
inline float store_single(Extended value) {
  if (std::isfinite(value) && std::fabs(value) >= single_overflow_limit) stop("Overflow");
  return static_cast<float>(value);
}

// An output argument computed in extended is rounded once to double.
inline double to_output(Extended value) {
  if (std::isfinite(value) && std::fabs(value) >= 0x1p1024L - 0x1p970L) stop("Overflow");
  return static_cast<double>(value);
}

// The fixed-point text of `x` with `precision` decimals, right-aligned in
// `width` columns. glibc prints the exact binary value rounded half to even,
// which is the program's rounding for magnitudes with at most 18 - precision
// digits ahead of the point; beyond that the model has no answer.
inline std::string fixed_text(double x, int width, int precision) {
  std::string text;
  if (std::isinf(x)) {
    text = std::signbit(x) ? "-INF" : "+INF";
  } else if (std::isnan(x)) {
    text = std::signbit(x) ? "-NAN" : "+NAN";
  } else {
    if (std::fabs(x) >= std::pow(10.0, 18 - precision)) throw Unpredicted{};
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", precision, x);
    text = digits;
  }
  if (text.size() < static_cast<size_t>(width)) text.insert(0, width - text.size(), ' ');
  return text;
}

// What the model predicts for one run.
struct Prediction {
  std::string written;     // standard output up to the end or the fault
  std::string_view fault;  // "" for a normal end
  bool predicted = true;   // false: the model has no answer for this input
};

// Runs `program` (which appends to the prediction's text as the program
// writes) and records where it stopped.
template <typename Program>
Prediction predict(Program program) {
  Prediction prediction;
  try {
    program(prediction.written);
  } catch (const Fault& fault) {
    prediction.fault = fault.text;
  } catch (const Unpredicted&) {
    prediction.predicted = false;
  }
  return prediction;
}

}  // namespace conframe::real_tests::model
