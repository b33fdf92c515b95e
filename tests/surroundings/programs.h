#pragma once

// The twelve programs, what each reads, and one ordinary input for it.

#include <string_view>

#include "program_harness.h"

namespace conframe::surroundings {

enum class Reads { nothing, integer, character, reals };

struct Program {
  const char* name;
  Reads reads;
  std::string_view input;  // an ordinary line that the program answers normally
};

inline constexpr Program programs[] = {
    {"quadroot", Reads::reals, "1,-3,2\n"},
    {"freightcharge", Reads::reals, "12.5,3,1200\n"},
    {"sortthree", Reads::reals, "3.5,-1,2\n"},
    {"gradeband", Reads::reals, "85\n"},
    {"leapyear", Reads::integer, "2000\n"},
    {"lowerchar", Reads::character, "Q\n"},
    {"stepfunc", Reads::integer, "13\n"},
    {"switchnest", Reads::nothing, ""},
    {"maxthree", Reads::nothing, ""},
    {"logicshow", Reads::nothing, ""},
    {"elsebind", Reads::nothing, ""},
    {"ifnest", Reads::nothing, ""},
};

// Runs the built program `name` behind the emulator, when one is set, with a
// small environment unless the test gives one.
harness::Outcome run(std::string_view name, std::string_view input, harness::Options options = {},
                     harness::Mode mode = harness::Mode::pipe);
harness::Outcome run_with_environment(std::string_view name, const std::vector<std::string>& env);

// Two ends that a caller cannot tell apart: the same bytes on each stream,
// the same status or the same signal.
void expect_same_end(const harness::Outcome& actual, const harness::Outcome& expected);

// A normal end with status 0 that wrote something and nothing on standard error.
void expect_ordinary_end(const harness::Outcome& o);

}  // namespace conframe::surroundings
