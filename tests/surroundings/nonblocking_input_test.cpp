// Standard input that a caller left non-blocking, a pipe or a terminal: a
// read that finds no data yet waits for it, so input that comes late and in
// pieces gets the same answer as input that was there from the start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "held_run.h"
#include "programs.h"

namespace conframe::surroundings {
namespace {

using namespace std::chrono_literals;

// The program reads `reader`, which is non-blocking; the test writes `writer`.
struct Source {
  int reader = -1;
  int writer = -1;
  // What the test writes after the input: a terminal gives no end of its own,
  // and is kept open until the end, as closing it would discard what the
  // program has not read yet.
  std::string_view after = "";
  bool close_after_input = true;
  ~Source() {
    if (reader >= 0) ::close(reader);
    if (writer >= 0) ::close(writer);
  }
};

void make_nonblocking(int fd) {
  ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

void open_pipe(Source& s) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  s.reader = fds[0];
  s.writer = fds[1];
  make_nonblocking(s.reader);
}

// A raw terminal, so that each piece reaches the program as it is written;
// Ctrl-Z then ends the input.
void open_terminal(Source& s) {
  s.writer = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(s.writer, 0);
  ASSERT_EQ(::grantpt(s.writer), 0);
  ASSERT_EQ(::unlockpt(s.writer), 0);
  char name[128];
  ASSERT_EQ(::ptsname_r(s.writer, name, sizeof name), 0);
  s.reader = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(s.reader, 0);
  termios mode{};
  ASSERT_EQ(::tcgetattr(s.reader, &mode), 0);
  ::cfmakeraw(&mode);
  ASSERT_EQ(::tcsetattr(s.reader, TCSANOW, &mode), 0);
  make_nonblocking(s.reader);
  s.after = "\x1a";
  s.close_after_input = false;
}

// A program that ended early has left nothing to write to, and its end is
// what the test compares.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Nothing at first, then the line in two pieces a while apart, split where
// the line's last number begins (or in its middle), as a typist would send it.
Ended run_fed_late(const Program& p, Source& source) {
  HeldRun run = HeldRun::in(p.name, {.in = source.reader});
  ::close(source.reader);
  source.reader = -1;
  const size_t comma = p.input.rfind(',');
  const size_t split = comma == std::string_view::npos ? p.input.size() / 2 : comma;
  std::this_thread::sleep_for(200ms);
  write_all(source.writer, p.input.substr(0, split));
  std::this_thread::sleep_for(200ms);
  write_all(source.writer, p.input.substr(split));
  write_all(source.writer, source.after);
  if (source.close_after_input) {
    ::close(source.writer);
    source.writer = -1;
  }
  return run.finish(10s);
}

TEST(NonblockingInput, WaitsForInputThatComesLateAndInPieces) {
  const struct {
    const char* surrounding;
    void (*open)(Source&);
  } sources[] = {
      {"stdin a non-blocking pipe", open_pipe},
      {"stdin a non-blocking raw terminal", open_terminal},
  };
  for (const Program& p : programs) {
    if (p.reads == Reads::nothing) continue;
    SCOPED_TRACE(p.name);
    const harness::Outcome usual = run(p.name, p.input);
    expect_ordinary_end(usual);
    for (const auto& s : sources) {
      SCOPED_TRACE(s.surrounding);
      Source source;
      s.open(source);
      if (::testing::Test::HasFatalFailure()) return;
      const Ended e = run_fed_late(p, source);
      EXPECT_FALSE(e.timed_out);
      EXPECT_EQ(e.signal, 0);
      EXPECT_EQ(e.exit_status, usual.exit_status);
      EXPECT_EQ(e.out, usual.out);
      EXPECT_EQ(e.err, usual.err);
    }
  }
}

// The end of a non-blocking input is still the end: a pipe whose writer has
// gone gives the answer to an empty input, and does not leave the program
// waiting.
TEST(NonblockingInput, AWriterThatLeavesEndsTheInput) {
  for (const Program& p : programs) {
    if (p.reads == Reads::nothing) continue;
    SCOPED_TRACE(p.name);
    const harness::Outcome empty = run(p.name, "");
    Source source;
    open_pipe(source);
    HeldRun run = HeldRun::in(p.name, {.in = source.reader});
    ::close(source.reader);
    source.reader = -1;
    std::this_thread::sleep_for(100ms);
    ::close(source.writer);
    source.writer = -1;
    const Ended e = run.finish(10s);
    EXPECT_FALSE(e.timed_out);
    EXPECT_EQ(e.exit_status, empty.exit_status);
    EXPECT_EQ(e.out, empty.out);
  }
}

}  // namespace
}  // namespace conframe::surroundings
