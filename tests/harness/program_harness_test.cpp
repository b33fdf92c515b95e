// The harness checked against ordinary system tools.

#include "program_harness.h"
#include "built_programs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>
#include <system_error>

namespace conframe::harness {
namespace {

using namespace std::chrono_literals;

const std::string shell = "/bin/sh";

// The script comes first in the shell's argument list, followed by "sh" as its $0, so the caller's
// args start at $1. `args` is taken by value, so the insertion changes only this copy.
Outcome sh(const std::string& script, std::string_view input, Mode mode, Options options = {},
           std::vector<std::string> args = {}) {
  args.insert(args.begin(), {"-c", script, "sh"});
  return run(shell, input, mode, args, {"PATH=/usr/bin:/bin"}, options);
}

// What descriptor `fd` of a fresh process refers to; readlink opens nothing
// before it looks, so a closed descriptor stays closed.
Outcome describe(int fd, Mode mode, Options options) {
  // Run without a shell between, since /proc/self means whichever process looks: here readlink
  // itself. It prints the link's target, or exits with 1 when the descriptor does not exist.
  return run("/usr/bin/readlink", "", mode, {"/proc/self/fd/" + std::to_string(fd)}, {},
             options);
}

TEST(Harness, PipeModeGivesPipesAndTheBytesUnchanged) {
  // The checks are chained with &&, so a descriptor of the wrong kind skips cat and shows up as
  // missing output and a nonzero status.
  Outcome o = sh("[ -p /proc/$$/fd/0 ] && [ -p /proc/$$/fd/1 ] && [ -p /proc/$$/fd/2 ] && "
                 "cat && printf 'e\\n' >&2",
                 std::string("a\r\nb\0\xff", 6), Mode::pipe);
  // The length is spelled out because the string holds a NUL: a, CR, LF, b, NUL and 0xff make 6
  // bytes, and without the count the string would stop after 4.
  EXPECT_EQ(o.out, std::string("a\r\nb\0\xff", 6));
  EXPECT_EQ(o.err, "e\n");
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_EQ(o.signal, 0);
  EXPECT_FALSE(o.timed_out);
}

TEST(Harness, FileModeGivesRegularFilesReadBackAfterTheExit) {
  // cat sees the line only because file_holding seeks back to the start after writing. Standard
  // error stays a pipe in this mode.
  Outcome o = sh("[ -f /proc/$$/fd/0 ] && [ -f /proc/$$/fd/1 ] && [ -p /proc/$$/fd/2 ] && cat",
                 "line\n", Mode::file);
  EXPECT_EQ(o.out, "line\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(Harness, TerminalModeIsRawAndCarriesBothStreams) {
  Outcome o = sh("[ -t 1 ] && [ -t 2 ] && ! [ -t 0 ] && cat && printf 'b\\n' >&2 && printf c",
                 "a\n", Mode::terminal);
  // Both streams are the same terminal slave, so the bytes arrive in the order of writing. Outside
  // raw mode each "\n" would come back as "\r\n".
  EXPECT_EQ(o.out, "a\nb\nc");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(Harness, OnlyTheTerminalModeHasAControllingTerminal) {
  // Opening /dev/tty succeeds only with a controlling terminal. The child's setsid drops one
  // inherited from the test run, and only terminal mode then acquires another. The parentheses
  // keep a failed exec from ending the whole script.
  const std::string script = "if (exec </dev/tty) 2>/dev/null; then echo yes; else echo no; fi";
  EXPECT_EQ(sh(script, "", Mode::terminal).out, "yes\n");
  EXPECT_EQ(sh(script, "", Mode::pipe).out, "no\n");
}

TEST(Harness, TerminalIsDrainedAfterTheExit) {
  // At 65536 bytes a read, drain needs at least five rounds for this, and it must go on until the
  // master reports an error rather than stop when head exits.
  Outcome o = sh("head -c 300000 /dev/zero", "", Mode::terminal);
  EXPECT_EQ(o.out, std::string(300000, '\0'));
  EXPECT_EQ(o.exit_status, 0);
}

TEST(Harness, InputLargerThanAnOrdinaryPipe) {
  // Above 65536 bytes pipe_holding has to enlarge the pipe, because the whole input is written
  // before the child exists to read it.
  std::string big(200000, 'x');
  for (Mode mode : all_modes) {
    SCOPED_TRACE(mode);
    Outcome o = sh("wc -c", big, mode);
    EXPECT_EQ(o.out, "200000\n");
  }
}

TEST(Harness, EmptyInputEndsAtOnce) {
  for (Mode mode : all_modes) {
    SCOPED_TRACE(mode);
    // Nothing is written, but the write end is already closed before the start, so wc meets the
    // end of input instead of waiting.
    EXPECT_EQ(sh("wc -c", "", mode).out, "0\n");
  }
}

TEST(Harness, ExitStatusAndSignal) {
  Outcome exited = sh("exit 3", "", Mode::pipe);
  EXPECT_EQ(exited.exit_status, 3);
  EXPECT_EQ(exited.signal, 0);
  // The shell signals itself. No exit status exists then, so the field keeps its initial -1.
  Outcome killed = sh("kill -TERM $$", "", Mode::file);
  EXPECT_EQ(killed.exit_status, -1);
  EXPECT_EQ(killed.signal, SIGTERM);
}

TEST(Harness, ExactlyTheGivenEnvironment) {
  ::setenv("HARNESS_SHOULD_NOT_LEAK", "1", 1);
  // The variable set above is in this process only and must not show up. The entry "a" has no
  // equals sign and still has to pass through untouched.
  Outcome o = run("/usr/bin/env", "", Mode::pipe, {}, {"A=1", "B=two words", "a"});
  EXPECT_EQ(o.out, "A=1\nB=two words\na\n");
  Outcome none = run("/usr/bin/env", "", Mode::pipe, {}, {});
  EXPECT_EQ(none.out, "");
  ::unsetenv("HARNESS_SHOULD_NOT_LEAK");
}

TEST(Harness, ExactlyTheGivenArguments) {
  // printf repeats its format for each argument, so the empty last one still leaves its own bar:
  // sh| x| b c| and | join to the expected text.
  Outcome o = sh("printf '%s|' \"$0\" \"$@\"", "", Mode::pipe, {}, {"x", "b c", ""});
  EXPECT_EQ(o.out, "sh|x|b c||");
  // Without arguments the shell reads its script from standard input, and $# confirms that nothing
  // was added.
  Outcome zero = run("/bin/sh", "echo $#", Mode::pipe);
  EXPECT_EQ(zero.out, "0\n");
}

TEST(Harness, ReplacedStandardInput) {
  const struct {
    Input input;
    const char* shown;
  } cases[] = {
      {Input::directory, "/\n"},
      {Input::dev_null, "/dev/null\n"},
  };
  for (Mode mode : all_modes) {
    SCOPED_TRACE(mode);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.shown);
      EXPECT_EQ(describe(0, mode, {.input = c.input}).out, c.shown);
    }
    // Here descriptor 0 is missing altogether, unlike /dev/null, which is open and merely empty.
    Outcome closed = describe(0, mode, {.input = Input::closed});
    EXPECT_EQ(closed.exit_status, 1) << "no descriptor 0 to look at";
  }
}

TEST(Harness, ReplacedStandardOutput) {
  Outcome closed = describe(1, Mode::pipe, {.output = Output::closed});
  EXPECT_EQ(closed.exit_status, 1) << "no descriptor 1 to look at";
  for (Mode mode : all_modes) {
    SCOPED_TRACE(mode);
    Outcome full = describe(1, mode, {.output = Output::dev_full});
    EXPECT_EQ(full.exit_status, 1);
    // Only standard output is replaced, so the complaint still reaches standard error, which in
    // terminal mode is collected in `out`.
    EXPECT_NE((mode == Mode::terminal ? full.out : full.err).find("No space left on device"),
              std::string::npos);
  }
  // The read end is gone before the fork, so cat's first write raises SIGPIPE, whose default
  // action the child has restored.
  Outcome broken = run("/bin/cat", "x", Mode::pipe, {}, {}, {.output = Output::broken_pipe});
  EXPECT_EQ(broken.signal, SIGPIPE) << "a fresh process dies writing to a reader-less pipe";
}

TEST(Harness, NonblockingStandardOutput) {
  Outcome o = run("/bin/grep", "", Mode::pipe, {"^flags", "/proc/self/fdinfo/1"}, {},
                  {.output = Output::nonblocking_pipe});
  // Stops the test here if the line is missing; the substr below would throw on fewer than 6
  // characters.
  ASSERT_EQ(o.out.rfind("flags:", 0), 0u) << o.out;
  // The kernel prints these flags in octal, hence base 8.
  unsigned long flags = std::stoul(o.out.substr(6), nullptr, 8);
  EXPECT_NE(flags & 04000, 0u) << "O_NONBLOCK";
}

TEST(Harness, TimeoutKillsTheChildAndEverythingItStarted) {
  auto started = std::chrono::steady_clock::now();
  // Both sleeps inherit the output pipe, so killing the shell alone would leave it open. They
  // share the shell's process group, which the kill addresses as a whole.
  Outcome o = sh("printf early; sleep 30 & sleep 30", "", Mode::pipe, {.timeout = 300ms});
  EXPECT_TRUE(o.timed_out);
  EXPECT_EQ(o.signal, SIGKILL);
  EXPECT_EQ(o.out, "early");
  // The timeout of 300 ms plus the 2 s grace for draining stays well under 5 s; waiting for a
  // sleep would take 30 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(Harness, LauncherGoesAheadOfTheProgram) {
  // The bare name env is what gets looked up in PATH here, as the first word of the command;
  // /bin/echo becomes its argument.
  Outcome o = run("/bin/echo", "", Mode::pipe, {"hi"}, {}, {.launcher = {"env", "-i"}});
  EXPECT_EQ(o.out, "hi\n");
}

TEST(Harness, UnstartableProgramThrows) {
  // The execve fails in the child, which sends its errno back through the report pipe; run reaps
  // the child and throws that error.
  EXPECT_THROW(run("/nonexistent/program", "", Mode::pipe), std::system_error);
}

TEST(Harness, ProgramDirectoryAndEmulatorFromTheEnvironment) {
  ::unsetenv("CONFRAME_PROGRAM_DIR");
  ::unsetenv("CONFRAME_PROGRAM_SUFFIX");
  // Both variables are cleared first, so that settings of the surrounding test run cannot change
  // the expected path.
  EXPECT_EQ(program_path("leapyear", "/built/bin"), "/built/bin/leapyear");
  ::setenv("CONFRAME_PROGRAM_DIR", "/other", 1);
  EXPECT_EQ(program_path("leapyear", "/built/bin"), "/other/leapyear");
  ::setenv("CONFRAME_PROGRAM_SUFFIX", ".exe", 1);
  EXPECT_EQ(program_path("leapyear", "/built/bin"), "/other/leapyear.exe");
  ::unsetenv("CONFRAME_PROGRAM_SUFFIX");
  ::unsetenv("CONFRAME_PROGRAM_DIR");

  ::unsetenv("CONFRAME_EMULATOR");
  EXPECT_TRUE(emulator_launcher().empty());
  ::setenv("CONFRAME_EMULATOR", " qemu-aarch64  -L /usr/aarch64-linux-gnu ", 1);
  // Leading, doubled and trailing blanks must not produce empty words.
  EXPECT_EQ(emulator_launcher(),
            (std::vector<std::string>{"qemu-aarch64", "-L", "/usr/aarch64-linux-gnu"}));
  ::unsetenv("CONFRAME_EMULATOR");
}

// An emulator of several words, assignments among them, goes whole ahead of
// the built program, once.
TEST(Harness, BuiltProgramsStartBehindEveryWordOfTheEmulator) {
  ::setenv("CONFRAME_PROGRAM_DIR", "/usr/bin", 1);
  ::setenv("CONFRAME_EMULATOR", "env CONFRAME_SEEN=yes  CONFRAME_ALSO=too", 1);
  EXPECT_EQ(built_command("printenv"),
            (std::vector<std::string>{"env", "CONFRAME_SEEN=yes", "CONFRAME_ALSO=too", "/usr/bin/printenv"}));
  // The program's own environment is empty, so both values can come only from the assignments in
  // the emulator's words.
  Outcome o = run_built("printenv", "", Mode::pipe, {"CONFRAME_SEEN", "CONFRAME_ALSO"}, {});
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_EQ(o.out, "yes\ntoo\n");
  // A launcher of the test's own follows the emulator.
  o = run_built("printenv", "", Mode::pipe, {"CONFRAME_SEEN"}, {}, {.launcher = {"env", "CONFRAME_SEEN=no"}});
  // The second env runs after the first, so its assignment replaces "yes".
  EXPECT_EQ(o.out, "no\n");
  ::unsetenv("CONFRAME_EMULATOR");
  ::unsetenv("CONFRAME_PROGRAM_DIR");
}

}  // namespace
}  // namespace conframe::harness
