// Standard streams that a caller broke: output that cannot be written and
// input that cannot be read, for every program.

#include <gtest/gtest.h>

#include "programs.h"

namespace conframe::surroundings {
namespace {

using harness::Input;
using harness::Output;

// Lost output is never a death by a signal. Text lost on a file or a pipe
// turns the status into 2; a device that fails is ignored, as a console is.
TEST(BrokenOutput, EndsWithTheStatusThatTellsOfLostText) {
  const struct {
    const char* surrounding;
    Output output;
    int status;
  } cases[] = {
      {"stdout closed", Output::closed, 2},
      {"stdout a pipe whose reader has gone", Output::broken_pipe, 2},
      {"stdout on /dev/full", Output::dev_full, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.surrounding);
    for (const Program& p : programs) {
      SCOPED_TRACE(p.name);
      harness::Outcome o = run(p.name, p.input, {.output = c.output});
      EXPECT_FALSE(o.timed_out);
      EXPECT_EQ(o.signal, 0);
      EXPECT_EQ(o.exit_status, c.status);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "");
    }
  }
}

// Input that cannot be read is the end of input: every program that reads
// answers as it answers an empty input, in every mode, and a target that no
// read assigned keeps its zero.
class UnreadableInput : public testing::TestWithParam<harness::Mode> {};

TEST_P(UnreadableInput, AnswersAsForEmptyInput) {
  const struct {
    const char* surrounding;
    Input input;
  } cases[] = {
      {"stdin closed", Input::closed},
      {"stdin a directory", Input::directory},
      {"stdin /dev/null", Input::dev_null},
  };
  // The answers to empty input that show what the target held: the zero
  // no read assigned, and for a character the 255 that the end gives.
  const struct {
    const char* program;
    std::string_view out;
  } empty_answers[] = {
      {"leapyear", "0 isa leap year.\r\n"},
      {"stepfunc", "-12\r\n"},
      {"lowerchar", "\xff\r\n"},
  };
  const harness::Mode mode = GetParam();
  for (const Program& p : programs) {
    if (p.reads == Reads::nothing) continue;
    SCOPED_TRACE(p.name);
    harness::Outcome empty = run(p.name, "", {}, mode);
    expect_ordinary_end(empty);
    for (const auto& answer : empty_answers) {
      if (std::string_view(answer.program) == p.name) {
        EXPECT_EQ(empty.out, answer.out);
      }
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.surrounding);
      expect_same_end(run(p.name, p.input, {.input = c.input}, mode), empty);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableInput, testing::ValuesIn(harness::all_modes),
                         harness::ModeName());

}  // namespace
}  // namespace conframe::surroundings
