#include "real_run.h"

#include <vector>

namespace conframe::real_tests {

Outcome run_program(std::string_view name, std::string_view input, Mode mode) {
  return harness::run_built(name, input, mode, {}, {"PATH=/usr/bin:/bin", "TERM=dumb"});
}

std::string fault_message(std::string_view fault) {
  std::string message = "Floating point error: ";
  message.append(fault);
  message.append(".\r\n");
  return message;
}

bool expect_outcome(const Outcome& outcome, const Case& expected, Mode mode) {
  const bool stopped = !expected.fault.empty();
  const std::string message = stopped ? fault_message(expected.fault) : std::string();
  std::string out(stopped ? std::string_view() : expected.written);
  std::string err = message;
  if (mode == Mode::terminal) {
    out = expected.written;
    out.append(message);
    err.clear();
  }
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exit_status, expected.status);
  EXPECT_EQ(outcome.out, out);
  EXPECT_EQ(outcome.err, err);
  return !outcome.timed_out && outcome.signal == 0 && outcome.exit_status == expected.status &&
         outcome.out == out && outcome.err == err;
}

void expect_table(std::string_view program, std::span<const Case> table, Mode mode) {
  for (const Case& expected : table) {
    SCOPED_TRACE(testing::PrintToString(std::string(expected.input)));
    expect_outcome(run_program(program, expected.input, mode), expected, mode);
  }
}

}  // namespace conframe::real_tests
