#pragma once

// The built programs: where they lie, and the words that start one, behind
// the emulator when one is set. `$CONFRAME_EMULATOR` may hold several words,
// e.g. `env NAME=value /path/to/emulator`; every test that starts a built
// program goes through here, so the prefix is applied in this one place.

#include <string>
#include <string_view>
#include <vector>

#include "program_harness.h"

namespace conframe::harness {

// The emulator's words, if one is set, then the path of the built program
// `name` (see program_path).
std::vector<std::string> built_command(std::string_view name);

// run() for the built program `name`: the emulator's words go ahead of any
// launcher the options give.
Outcome run_built(std::string_view name, std::string_view input, Mode mode,
                  const std::vector<std::string>& args, const std::vector<std::string>& env,
                  Options options = {});

}  // namespace conframe::harness
