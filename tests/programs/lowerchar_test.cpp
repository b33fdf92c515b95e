#include "program_run.h"

namespace conframe::program_tests {
namespace {

class Lowerchar : public testing::TestWithParam<Mode> {};

TEST_P(Lowerchar, LowersOnlyTheFirstCharacterWhenACapital) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view input;
    std::string_view text;
  } cases[] = {
      {"G\n", "g\n"},
      {"g\n", "g\n"},
      {"A\n", "a\n"},
      {"Z\n", "z\n"},
      {"@\n", "@\n"},
      {"[\n", "[\n"},
      {"7\n", "7\n"},
      {"?\n", "?\n"},
      {"Hello\n", "h\n"},
      {" X\n", " \n"},
      {"\n", "\n\n"},
      {"\r\nA", "\n\n"},  // the carriage return never arrives
      {"\rA", "a\n"},
      {"\x1a" "A", "\xff\n"},  // Ctrl-Z ends the input at once
      {"", "\xff\n"},
      {"\0A"sv, "\0\n"sv},
      {"\xc4\n", "\xc4\n"},
      {"\xff", "\xff\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    expect_normal_end(run_program("lowerchar", c.input, GetParam()), c.text);
  }
}

// Every byte alone as the input: capitals lowered, the carriage return
// dropped and Ctrl-Z ending the input (both leave the end-of-input 255),
// all else echoed, the codes from 128 on included.
TEST_P(Lowerchar, EchoesEveryByte) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char typed = static_cast<char>(code);
    char shown = typed;
    if (code == '\r' || code == 0x1a) shown = '\xff';
    if (code >= 'A' && code <= 'Z') shown = static_cast<char>(code + 32);
    expect_normal_end(run_program("lowerchar", std::string(1, typed), GetParam()),
                      std::string(1, shown) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Lowerchar, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
