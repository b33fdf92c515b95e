#pragma once

// Running the floating-point programs and checking how they ended: a normal
// end with the text written, or the fault stop with its message.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "built_programs.h"
#include "program_harness.h"

namespace conframe::real_tests {

using harness::Mode;
using harness::Outcome;

using harness::all_modes;
using harness::ModeName;

// One run: the bytes typed, the bytes the program writes to standard output
// up to its end or its fault, the fault's text ("" for a normal end) and the
// exit status.
struct Case {
  std::string_view input;
  std::string_view written;
  std::string_view fault;
  int status;
};

// Runs the built program `name` with a small environment, behind the
// emulator when one is set.
Outcome run_program(std::string_view name, std::string_view input, Mode mode);

// The message of the fault stop for the condition's text.
std::string fault_message(std::string_view fault);

// What `mode` lets one see of a run that wrote `written` and then ended with
// `fault`: on a terminal both streams share the screen and standard output is
// unbuffered, so the message follows what was written; redirected, the
// buffered output of a stopped program is lost. Returns whether all matched.
bool expect_outcome(const Outcome& outcome, const Case& expected, Mode mode);

// Runs every case of `table` in `mode`.
void expect_table(std::string_view program, std::span<const Case> table, Mode mode);

}  // namespace conframe::real_tests
