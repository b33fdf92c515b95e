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

// Input that cannot be read is the end of input: every program answers as
// it answers an empty input.
TEST(UnreadableInput, AnswersAsForEmptyInput) {
  const struct {
    const char* surrounding;
    Input input;
  } cases[] = {
      {"stdin closed", Input::closed},
      {"stdin a directory", Input::directory},
      {"stdin /dev/null", Input::dev_null},
  };
  for (const Program& p : programs) {
    if (p.reads == Reads::nothing) continue;
    SCOPED_TRACE(p.name);
    harness::Outcome empty = run(p.name, "");
    expect_ordinary_end(empty);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.surrounding);
      expect_same_end(run(p.name, p.input, {.input = c.input}), empty);
    }
  }
}

// Variables that no read assigned start at zero.
TEST(UnreadableInput, LeavesTheTargetAtZero) {
  harness::Outcome o = run("leapyear", "2004\n", {.input = Input::closed});
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_EQ(o.out, "0 isa leap year.\r\n");
}

}  // namespace
}  // namespace conframe::surroundings
