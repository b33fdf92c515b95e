/*
 * Runs the stepfunc program in each mode and compares its output with a fixed table and with a
 * model. The table shows the arithmetic: up to 12 the result is the input minus 12, above it the
 * input plus 10, wrapped to 16 bits. Thus 32758 gives 32768, printed as -32768. Empty or
 * non-numeric input counts as 0 and prints -12.
 */
#include <random>

#include "models.h"
#include "program_run.h"

namespace conframe::program_tests {
namespace {

class Stepfunc : public testing::TestWithParam<Mode> {};

TEST_P(Stepfunc, TakesTheBranchAtTwelveAndWrapsIn16Bits) {
  const struct {
    std::string_view input;
    std::string_view text;
  } cases[] = {
      {"12\n", "0\n"},
      {"13\n", "23\n"},
      {"0\n", "-12\n"},
      {"-5\n", "-17\n"},
      {"100\n", "110\n"},
      {"32757\n", "32767\n"},
      {"32758\n", "-32768\n"},
      {"32767\n", "-32759\n"},
      {"-32756\n", "-32768\n"},
      {"-32757\n", "32767\n"},
      {"-32768\n", "32756\n"},
      {"65535\n", "-13\n"},
      {"", "-12\n"},
      {"x\n", "-12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    expect_normal_end(run_program("stepfunc", c.input, GetParam()), c.text);
  }
}

TEST_P(Stepfunc, AgreesWithTheModelOnRandomValues) {
  std::mt19937_64 random(1213);
  std::uniform_int_distribution<int64_t> near_branch(-40, 40);
  std::uniform_int_distribution<int64_t> in_range(-32768, 32767);
  std::uniform_int_distribution<int64_t> typed(-5'000'000'000, 5'000'000'000);
  for (int i = 0; i < 24; ++i) {
    // Eight draws from each range in turn. The widest passes 32 bits, so the model gets the same
    // text as the program and must also predict how oversized numbers are read.
    const int64_t value = i % 3 == 0 ? near_branch(random) : i % 3 == 1 ? in_range(random)
                                                                        : typed(random);
    const std::string input = std::to_string(value) + "\n";
    SCOPED_TRACE(input);
    expect_normal_end(run_program("stepfunc", input, GetParam()),
                      model::stepfunc_text(model::scan_decimal(input)));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Stepfunc, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
