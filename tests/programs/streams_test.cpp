// Standard streams that are not what a program expects: output that cannot
// be written, input that cannot be read.

#include "program_run.h"

namespace conframe::program_tests {
namespace {

using harness::Input;
using harness::Output;

// Output that cannot be taken at all is tested for every program with the
// other broken surroundings; here, a pipe that only makes the writer wait.
TEST(LostOutput, NonblockingPipeReceivesEverything) {
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.program);
    expect_normal_end(run_program(sample.program, sample.input, Mode::pipe, {},
                                  small_environment, {.output = Output::nonblocking_pipe}),
                      sample.text);
  }
}

class UnreadableInput : public testing::TestWithParam<Mode> {};

// A read that fails counts as the end of input.
TEST_P(UnreadableInput, CountsAsTheEndOfInput) {
  const struct {
    const char* program;
    std::string_view text;
  } readers[] = {
      {"leapyear", "0 isa leap year.\n"},
      {"stepfunc", "-12\n"},
      {"lowerchar", "\xff\n"},
  };
  const struct {
    const char* surrounding;
    Input input;
  } inputs[] = {
      {"stdin closed", Input::closed},
      {"stdin a directory", Input::directory},
      {"stdin /dev/null", Input::dev_null},
  };
  for (const auto& [surrounding, input] : inputs) {
    SCOPED_TRACE(surrounding);
    for (const auto& reader : readers) {
      SCOPED_TRACE(reader.program);
      expect_normal_end(run_program(reader.program, "2004\n", GetParam(), {}, small_environment,
                                    {.input = input}),
                        reader.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableInput, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
