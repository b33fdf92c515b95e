#pragma once

// A number's field takes at most 32767 characters (sign and digits; blanks
// skipped ahead of it and vanished carriage returns do not count) and ends
// there without reading further.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace conframe::test_cases {

inline constexpr std::size_t field_limit = 32767;

// A "%d" read of `input` and a line feed: the value stored and the character
// that the field leaves as the next to read.
struct FieldRead {
  std::string input;
  std::int16_t stored;
  char next;
};

// Leading zeros make a field that long without saturating it.
inline std::vector<FieldRead> integer_field_reads() {
  const auto zeros = [](std::size_t count) { return std::string(count, '0'); };
  return {
      {zeros(field_limit - 2) + "12", 12, '\n'},
      {zeros(field_limit - 1) + "12", 1, '2'},
      {"-" + zeros(field_limit - 3) + "12", -12, '\n'},
      {"-" + zeros(field_limit - 2) + "12", -1, '2'},
      {"-" + zeros(field_limit - 1) + "75", 0, '7'},
      {"+" + zeros(field_limit - 1) + "4", 0, '4'},
      {std::string(1000, ' ') + zeros(field_limit - 2) + "12", 12, '\n'},
      {zeros(field_limit - 2) + "\r1\r2", 12, '\n'},
      {zeros(40000) + "2004", 0, '0'},
      {std::string(100000, '7'), -1, '7'},
      {"-" + std::string(100000, '7'), 0, '7'},
  };
}

}  // namespace conframe::test_cases
