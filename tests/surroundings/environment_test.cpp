// An environment small in bytes but of so many entries that its copy, with
// a list entry for each, does not fit the heap: start-up stops before main.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs.h"

namespace conframe::surroundings {
namespace {

std::vector<std::string> entries(size_t count, std::string_view each) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
  env.insert(env.end(), count, std::string(each));
  return env;
}

TEST(TinyEntries, ACopyThatDoesNotFitStopsEveryProgramBeforeMain) {
  const struct {
    const char* what;
    std::vector<std::string> env;
  } cases[] = {
      {"16000 entries of one letter: 32000 bytes, below the limit", entries(16000, "a")},
      {"20000 empty entries", entries(20000, "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Program& p : programs) {
      SCOPED_TRACE(p.name);
      harness::Outcome o = run_with_environment(p.name, c.env);
      EXPECT_FALSE(o.timed_out);
      EXPECT_EQ(o.signal, 0);
      EXPECT_EQ(o.exit_status, 3);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "Abnormal program termination\r\n");
    }
  }
}

TEST(TinyEntries, ACopyThatFitsChangesNothing) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    harness::Outcome usual = run(p.name, "");
    expect_ordinary_end(usual);
    expect_same_end(run_with_environment(p.name, entries(10000, "a")), usual);
  }
}

}  // namespace
}  // namespace conframe::surroundings
