#pragma once

// Independent models of what the programs compute, written from the rules
// of the 16-bit machine rather than from the frame's code, to predict the
// output for inputs chosen at random.

#include "field_limit.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conframe::program_tests::model {

// The bytes a text stream delivers: carriage returns dropped, nothing from
// the first Ctrl-Z on.
inline std::string translated(std::string_view typed) {
  std::string text;
  for (char c : typed) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

inline bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What "%d" stores into its 16-bit target, or nothing when the read assigns
// nothing: an unsigned 32-bit accumulation that saturates, then the low
// 16 bits.
inline std::optional<int16_t> scan_decimal(std::string_view typed) {
  const std::string text = translated(typed);
  using test_cases::field_limit;
  size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  const size_t field_start = at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || !is_digit(text[at])) return std::nullopt;
  uint64_t value = 0;
  bool saturated = false;
  while (at < text.size() && is_digit(text[at]) && at - field_start < field_limit) {
    value = value * 10 + static_cast<uint64_t>(text[at] - '0');
    ++at;
    if (value >= (uint64_t{1} << 32)) {
      saturated = true;
      break;
    }
  }
  uint32_t result;
  if (saturated) {
    result = negative ? 0x80000000u : 0x7fffffffu;
  } else {
    result = static_cast<uint32_t>(value);
    if (negative) result = 0u - result;
  }
  return static_cast<int16_t>(static_cast<uint16_t>(result & 0xffffu));
}

inline bool is_gregorian_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Unassigned targets start at zero.
inline std::string leapyear_text(std::optional<int16_t> year) {
  const int y = year.value_or(0);
  return std::to_string(y) + (is_gregorian_leap(y) ? " is" : " is not") + "a leap year.\n";
}

inline int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

inline std::string stepfunc_text(std::optional<int16_t> x) {
  const int v = x.value_or(0);
  return std::to_string(wrap16(v > 12 ? v + 10 : v - 12)) + "\n";
}

}  // namespace conframe::program_tests::model
