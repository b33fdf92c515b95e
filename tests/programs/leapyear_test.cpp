#include <random>

#include "models.h"
#include "program_run.h"

namespace conframe::program_tests {
namespace {

class Leapyear : public testing::TestWithParam<Mode> {};

TEST_P(Leapyear, DecidesByTheGregorianRule) {
  const struct {
    std::string_view input;
    std::string_view text;
  } cases[] = {
      {"400\n", "400 isa leap year.\n"},
      {"100\n", "100 is nota leap year.\n"},
      {"4\n", "4 isa leap year.\n"},
      {"1\n", "1 is nota leap year.\n"},
      {"0\n", "0 isa leap year.\n"},
      {"-4\n", "-4 isa leap year.\n"},
      {"-400\n", "-400 isa leap year.\n"},
      {"-100\n", "-100 is nota leap year.\n"},
      {"-1\n", "-1 is nota leap year.\n"},
      {"1900\n", "1900 is nota leap year.\n"},
      {"2000\n", "2000 isa leap year.\n"},
      {"2004\n", "2004 isa leap year.\n"},
      {"2023\n", "2023 is nota leap year.\n"},
      {"32767\n", "32767 is nota leap year.\n"},
      {"32000\n", "32000 isa leap year.\n"},
      {"-32768\n", "-32768 isa leap year.\n"},
      {"65536\n", "0 isa leap year.\n"},
      {"2004", "2004 isa leap year.\n"},
      {"", "0 isa leap year.\n"},
      {"abc\n", "0 isa leap year.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    expect_normal_end(run_program("leapyear", c.input, GetParam()), c.text);
  }
}

TEST_P(Leapyear, AgreesWithTheModelOnRandomYears) {
  std::mt19937_64 random(20040229);
  std::uniform_int_distribution<int64_t> in_range(-32768, 32767);
  std::uniform_int_distribution<int64_t> typed(-6'000'000'000, 6'000'000'000);
  for (int i = 0; i < 24; ++i) {
    const std::string input = std::to_string(i % 3 == 0 ? typed(random) : in_range(random)) + "\n";
    SCOPED_TRACE(input);
    expect_normal_end(run_program("leapyear", input, GetParam()),
                      model::leapyear_text(model::scan_decimal(input)));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Leapyear, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
