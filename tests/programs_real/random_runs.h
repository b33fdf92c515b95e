#pragma once

// Random runs of a program checked against the model's prediction.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "extended_model.h"
#include "real_run.h"

namespace conframe::real_tests {

// A typed input with what the model predicts for it.
struct Predicted {
  std::string input;
  model::Prediction prediction;
};

// Runs `count` inputs drawn by `next` (a callable giving a `Predicted`) in
// pipe mode, passing over those the model has no answer for; stops early after
// a handful of mismatching runs so that one fault does not bury the log.
template <typename Next>
void expect_random_runs(std::string_view program, int count, Next next) {
  constexpr int enough_failures = 10;
  int checked = 0;
  int failed = 0;
  for (int drawn = 0; checked < count && drawn < 20 * count; ++drawn) {
    const Predicted run = next();
    if (!run.prediction.predicted) continue;
    ++checked;
    SCOPED_TRACE(testing::PrintToString(run.input));
    const Case expected{run.input, run.prediction.written, run.prediction.fault,
                        run.prediction.fault.empty() ? 0 : 1};
    if (!expect_outcome(run_program(program, run.input, Mode::pipe), expected, Mode::pipe) &&
        ++failed >= enough_failures)
      break;
  }
  if (failed < enough_failures) {
    EXPECT_EQ(checked, count) << "the model had no answer for too many inputs";
  }
}

}  // namespace conframe::real_tests
