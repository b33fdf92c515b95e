// Bytes 0 and 128 to 255 anywhere in the input: none of them is a blank, a
// digit or a sign, so each ends a number or a read exactly as a letter that
// no format knows would; "%c" takes it as it is.

#include <gtest/gtest.h>

#include <string>

#include "programs.h"

namespace conframe::surroundings {
namespace {

constexpr unsigned char odd_bytes[] = {0, 128, 160, 200, 255};

std::string with_byte_at(std::string_view input, size_t at, char byte) {
  std::string s(input);
  s.insert(at, 1, byte);
  return s;
}

TEST(OddBytes, EndANumberOrAReadAsAnUnknownLetterDoes) {
  for (const Program& p : programs) {
    if (p.reads != Reads::integer && p.reads != Reads::reals) continue;
    SCOPED_TRACE(p.name);
    // At the start, inside the first number, after it, and at the end.
    const size_t places[] = {0, 1, p.input.find_first_of(",\n"), p.input.size() - 1};
    for (size_t at : places) {
      SCOPED_TRACE("at " + std::to_string(at));
      harness::Outcome letter = run(p.name, with_byte_at(p.input, at, 'x'));
      for (unsigned char byte : odd_bytes) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        expect_same_end(run(p.name, with_byte_at(p.input, at, static_cast<char>(byte))), letter);
      }
    }
  }
}

TEST(OddBytes, ACharacterReadIsEchoedUnchanged) {
  for (unsigned char byte : odd_bytes) {
    SCOPED_TRACE("byte " + std::to_string(byte));
    harness::Outcome o = run("lowerchar", with_byte_at("Q\n", 0, static_cast<char>(byte)));
    EXPECT_EQ(o.exit_status, 0);
    EXPECT_EQ(o.out, std::string(1, static_cast<char>(byte)) + "\r\n");
    EXPECT_EQ(o.err, "");
  }
}

}  // namespace
}  // namespace conframe::surroundings
