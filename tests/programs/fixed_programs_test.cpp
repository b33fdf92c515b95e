// The five programs that compute over constants and read nothing.

#include "program_run.h"

namespace conframe::program_tests {
namespace {

class FixedPrograms : public testing::TestWithParam<Mode> {};

TEST_P(FixedPrograms, WriteTheirFixedResultWhateverTheInput) {
  const struct {
    const char* program;
    std::string_view text;
  } cases[] = {
      {"switchnest", "#&\n"},
      {"maxthree", "OK\n2\n3\n"},
      {"logicshow", "1,1\n1,1,1\nx=1,y=1,z=1\n"},
      {"elsebind", "-1\n"},
      {"ifnest", "2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    for (std::string_view input : {"", "1,2,3\n", "\x1a"}) {
      SCOPED_TRACE(testing::PrintToString(std::string(input)));
      expect_normal_end(run_program(c.program, input, GetParam()), c.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FixedPrograms, testing::ValuesIn(all_modes), ModeName());

}  // namespace
}  // namespace conframe::program_tests
