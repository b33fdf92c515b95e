#include "programs.h"

#include "built_programs.h"

#include <gtest/gtest.h>

namespace conframe::surroundings {

namespace {
const std::vector<std::string> small_environment = {"PATH=/usr/bin:/bin", "TERM=dumb"};
}

harness::Outcome run(std::string_view name, std::string_view input, harness::Options options,
                     harness::Mode mode) {
  return harness::run_built(name, input, mode, {}, small_environment, options);
}

harness::Outcome run_with_environment(std::string_view name, const std::vector<std::string>& env) {
  return harness::run_built(name, "", harness::Mode::pipe, {}, env);
}

void expect_same_end(const harness::Outcome& actual, const harness::Outcome& expected) {
  EXPECT_FALSE(actual.timed_out);
  EXPECT_EQ(actual.signal, expected.signal);
  EXPECT_EQ(actual.exit_status, expected.exit_status);
  EXPECT_EQ(actual.out, expected.out);
  EXPECT_EQ(actual.err, expected.err);
}

void expect_ordinary_end(const harness::Outcome& o) {
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_NE(o.out, "");
  EXPECT_EQ(o.err, "");
}

}  // namespace conframe::surroundings
