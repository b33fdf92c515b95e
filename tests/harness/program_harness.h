#pragma once

// Starts a program in a chosen surrounding and collects what it leaves behind:
// the bytes of its output streams, how it ended, and whether it had to be
// killed. Used by the end-to-end tests of the programs.

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace conframe::harness {

// Where standard output goes. Standard input is a pipe holding the bytes in
// `pipe` and `terminal`, a regular file in `file`; standard error is a pipe of
// its own except in `terminal`, where it shares the terminal with standard
// output.
enum class Mode {
  pipe,      // standard output a pipe
  file,      // standard output a regular file, read back after the exit
  terminal,  // standard output the slave of a pseudo-terminal in raw mode
};

inline constexpr Mode all_modes[] = {Mode::pipe, Mode::file, Mode::terminal};

// Names the instances of a test parameterised by the mode.
struct ModeName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const;
};

// Replacements for the surrounding that the mode sets up.
enum class Input { as_mode, closed, directory, dev_null };
enum class Output { as_mode, closed, dev_full, broken_pipe, nonblocking_pipe };

struct Options {
  Input input = Input::as_mode;
  Output output = Output::as_mode;
  std::chrono::milliseconds timeout{10'000};
  // Words put ahead of the program on its command line, e.g. an emulator.
  std::vector<std::string> launcher = {};
};

struct Outcome {
  std::string out;  // in `terminal` mode: all the terminal showed, both streams
  std::string err;  // empty in `terminal` mode
  int exit_status = -1;  // -1 when the process was ended by a signal
  int signal = 0;        // the ending signal, 0 after an exit
  bool timed_out = false;
};

// Runs `program` (a path; a bare name is looked up in this process's PATH)
// with exactly `args` after its own name and exactly `env` as its environment.
// The input bytes must fit one pipe's largest capacity in `pipe` and
// `terminal` mode. Throws when the program cannot be started.
Outcome run(const std::string& program, std::string_view input, Mode mode,
            const std::vector<std::string>& args = {},
            const std::vector<std::string>& env = {"PATH=/usr/bin:/bin"},
            const Options& options = {});

// `built_dir`/`name`, or `$CONFRAME_PROGRAM_DIR`/`name` when that is set,
// followed by `$CONFRAME_PROGRAM_SUFFIX` (".exe" for Windows programs).
std::string program_path(std::string_view name, std::string_view built_dir);

// The words of `$CONFRAME_EMULATOR`, split at blanks; empty when unset.
std::vector<std::string> emulator_launcher();

std::string_view to_string(Mode mode);
std::ostream& operator<<(std::ostream& os, Mode mode);

template <class ParamInfo>
std::string ModeName::operator()(const ParamInfo& info) const {
  return std::string(to_string(info.param));
}

}  // namespace conframe::harness
