// What the frame does before main: the environment check and the command
// line, which no program looks at.

#include <numeric>
#include <stdexcept>

#include "program_run.h"

namespace conframe::program_tests {
namespace {

// Entries counted as the frame counts them: each with its zero byte.
size_t environment_size(const std::vector<std::string>& env) {
  return std::accumulate(
      env.begin(), env.end(), size_t{0},
      [](size_t sum, const std::string& entry) { return sum + entry.size() + 1; });
}

std::vector<std::string> checked(std::vector<std::string> env, size_t total) {
  if (environment_size(env) != total) throw std::logic_error("environment built wrong");
  return env;
}

// A small environment padded with one entry to exactly `total` bytes.
std::vector<std::string> environment_of_size(size_t total) {
  std::vector<std::string> env = small_environment;
  const std::string name = "FILL=";
  env.push_back(joined({name, std::string(total - environment_size(env) - name.size() - 1, 'x')}));
  return checked(env, total);
}

// Padded with many entries of a hundred bytes, the last one shorter.
std::vector<std::string> many_entries_of_size(size_t total) {
  std::vector<std::string> env = small_environment;
  for (int i = 0; environment_size(env) + 100 <= total; ++i) {
    const std::string entry = joined({"E", std::to_string(i), "="});
    env.push_back(joined({entry, std::string(99 - entry.size(), 'v')}));
  }
  const size_t left = total - environment_size(env);
  if (left > 0) env.push_back(joined({"L=", std::string(left - 3, 'v')}));
  return checked(env, total);
}

class Startup : public testing::TestWithParam<Mode> {};

TEST_P(Startup, RunsWithAnEnvironmentJustBelowTheLimit) {
  for (const auto& env : {environment_of_size(32766), many_entries_of_size(32766),
                          std::vector<std::string>(1000, "a"), std::vector<std::string>{}}) {
    SCOPED_TRACE(testing::Message() << env.size() << " entries, " << environment_size(env)
                                    << " bytes");
    for (const Sample& sample : samples) {
      SCOPED_TRACE(sample.program);
      expect_normal_end(run_program(sample.program, sample.input, GetParam(), {}, env),
                        sample.text);
    }
  }
}

TEST_P(Startup, StopsBeforeMainWhenTheEnvironmentIsTooLarge) {
  for (const auto& env : {environment_of_size(32767), environment_of_size(32768),
                          many_entries_of_size(32767), environment_of_size(100000),
                          std::vector<std::string>(16000, "a")}) {
    SCOPED_TRACE(testing::Message() << env.size() << " entries, " << environment_size(env)
                                    << " bytes");
    for (const Sample& sample : samples) {
      SCOPED_TRACE(sample.program);
      expect_startup_abort(run_program(sample.program, sample.input, GetParam(), {}, env),
                           GetParam());
    }
  }
}

TEST_P(Startup, ArgumentsChangeNothing) {
  const std::vector<std::string> argument_lists[] = {
      {"1999"},
      {"-h", "--help", "/?", "", " "},
      std::vector<std::string>(2000, "arg"),
      {std::string(100000, 'a')},
      std::vector<std::string>(20, std::string(30000, 'b')),
  };
  for (const auto& args : argument_lists) {
    SCOPED_TRACE(testing::Message() << args.size() << " arguments");
    for (const Sample& sample : samples) {
      SCOPED_TRACE(sample.program);
      expect_normal_end(run_program(sample.program, sample.input, GetParam(), args),
                        sample.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Startup, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
