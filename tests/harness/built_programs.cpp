/*
 * Finds a built program under PROGRAM_DIR and puts the emulator's words ahead of it, either as a
 * word list or as the launcher passed to run.
 */
#include "built_programs.h"

namespace conframe::harness {

std::vector<std::string> built_command(std::string_view name) {
  std::vector<std::string> words = emulator_launcher();
  words.push_back(program_path(name, PROGRAM_DIR));
  return words;
}

Outcome run_built(std::string_view name, std::string_view input, Mode mode,
                  const std::vector<std::string>& args, const std::vector<std::string>& env,
                  Options options) {
  std::vector<std::string> launcher = emulator_launcher();
  // The caller's launcher words follow the emulator's, so the emulator starts them.
  launcher.insert(launcher.end(), options.launcher.begin(), options.launcher.end());
  options.launcher = std::move(launcher);
  return run(program_path(name, PROGRAM_DIR), input, mode, args, env, options);
}

}  // namespace conframe::harness
