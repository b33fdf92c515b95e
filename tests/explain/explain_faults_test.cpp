// The trace is exact where a run ends early or an operation raises
// conditions, and goes only where the caller asked for it: each event's
// conditions and result recomputed from its own operands by the frame's
// arithmetic, and each run of the explain build against the same program
// as shipped.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "conframe/detail/ext80.h"
#include "explain_run.h"

namespace conframe::explain_tests {
namespace {

using detail::ext80;

ext80 ext_of(const json& value) { return {bits_of(value), top_of(value)}; }

std::vector<std::string> flag_names(unsigned flags) {
  static constexpr struct {
    unsigned flag;
    const char* name;
  } names[] = {{detail::fl_invalid, "invalid"},     {detail::fl_denormal, "denormal"},
               {detail::fl_divzero, "divide-by-zero"}, {detail::fl_overflow, "overflow"},
               {detail::fl_underflow, "underflow"}, {detail::fl_inexact, "inexact"}};
  std::vector<std::string> found;
  for (const auto& n : names)
    if (flags & n.flag) found.push_back(n.name);
  return found;
}

// The conditions and the result's bits of an event's operation, computed
// again from the operands the event shows.
struct Recomputed {
  unsigned flags = 0;
  std::uint64_t bits = 0;
  std::uint16_t top = 0;
};

Recomputed recompute(const json& e) {
  Recomputed r;
  const json& from = e.at("operands").at(0);
  const std::string op = e.at("op"), kind = from.at("format");
  const std::string into = e.contains("result") ? e.at("result").at("format") : "";
  auto ext = [&](ext80 v) {
    r.bits = v.sig;
    r.top = v.sign_exp;
  };
  if (op == "widen" && kind == "single" && into == "extended") ext(detail::ext_from_f32(static_cast<std::uint32_t>(bits_of(from)), r.flags));
  else if (op == "widen" && kind == "single") r.bits = detail::f64_from_f32(static_cast<std::uint32_t>(bits_of(from)), r.flags);
  else if (op == "widen" && kind == "double") ext(detail::ext_from_f64(bits_of(from), r.flags));
  else if (op == "widen") ext(detail::ext_from_i16(static_cast<std::int16_t>(bits_of(from))));
  else if (op == "round" && into == "single") r.bits = detail::ext_to_f32(ext_of(from), detail::rounding::nearest_even, r.flags);
  else if (op == "round") r.bits = detail::ext_to_f64(ext_of(from), detail::rounding::nearest_even, r.flags);
  else if (op == "truncate") r.bits = static_cast<std::uint16_t>(detail::ext_to_i64_trunc(ext_of(from), r.flags));
  else if (op == "sqrt") ext(detail::ext_sqrt(ext_of(from), r.flags));
  else if (op == "negate") ext(detail::ext_neg(ext_of(from)));
  else if (op == "fabs") r.bits = bits_of(from) & ~(std::uint64_t{1} << 63);
  else if (op == "compare") detail::ext_compare(ext_of(from), ext_of(e.at("operands").at(1)), r.flags);
  else {
    const ext80 b = ext_of(e.at("operands").at(1));
    using binary = ext80 (*)(ext80, ext80, unsigned&);
    const binary f = op == "add" ? binary{detail::ext_add} : op == "subtract" ? binary{detail::ext_sub}
                   : op == "multiply" ? binary{detail::ext_mul} : binary{detail::ext_div};
    ext(f(ext_of(from), b, r.flags));
  }
  return r;
}

Surroundings fixture() {
  Surroundings how;
  how.fixture = true;
  return how;
}

Surroundings shipped_fixture() {
  Surroundings how = fixture();
  how.shipped = true;
  how.trace_asked = false;
  return how;
}

bool has_flags(const json& e) { return e.contains("flags") && e.at("operands").at(0).at("format") != "int"; }

// Every operation's conditions, whichever compiler built the frame: a
// denormal single widened, tiny and inexact products, a square root, a
// truncation, comparisons.
TEST(ExplainFaults, EveryOperationRecordsTheConditionsItRaised) {
  const char* inputs[] = {"1e-38,3", "1,3", "1e-30,1e-30", "3.7,10.5", "-2,0.5", "1e-45,-1e-45", "40000.5,7"};
  for (const char* input : inputs) {
    const Explained e = run_in("every_operation", input, fixture());
    const Explained shipped = run_in("every_operation", input, shipped_fixture());
    EXPECT_EQ(e.out, shipped.out) << input;
    EXPECT_EQ(e.err, shipped.err) << input;
    EXPECT_EQ(e.status, shipped.status) << input;
    std::size_t checked = 0;
    for (const json& event : e.events) {
      if (!has_flags(event)) continue;
      const Recomputed r = recompute(event);
      EXPECT_EQ(event.at("flags").get<std::vector<std::string>>(), flag_names(r.flags)) << input << ": " << event;
      EXPECT_EQ(event.at("exact"), (r.flags & detail::fl_inexact) == 0) << input << ": " << event;
      if (event.at("op") != "compare") {
        EXPECT_EQ(bits_of(event.at("result")), r.bits) << input << ": " << event;
        if (event.at("result").at("format") == "extended") {
          EXPECT_EQ(top_of(event.at("result")), r.top) << event;
        }
      }
      ++checked;
    }
    EXPECT_GT(checked, 5u) << input;
  }
  // The denormal single is widened with its condition.
  const Explained tiny = run_in("every_operation", "1e-38,3", fixture());
  std::size_t denormals = 0;
  for (const json& widening : tiny.with_op("widen")) {
    if (widening.at("operands")[0].at("hex") != "0x006CE3EE") continue;
    EXPECT_EQ(widening.at("flags"), json::array({"denormal"})) << widening;
    ++denormals;
  }
  EXPECT_GT(denormals, 0u);
}

// A signalling NaN widened raises invalid: the run stops with Domain, in
// the explain build as in the shipped one.
TEST(ExplainFaults, ASignallingNanStopsAsTheShippedProgramDoes) {
  const Explained shipped = run_in("signalling_nan", "", shipped_fixture());
  const Explained e = run_in("signalling_nan", "", fixture());
  EXPECT_EQ(shipped.status, 1);
  EXPECT_EQ(shipped.err, "Floating point error: Domain.\r\n");
  EXPECT_EQ(e.status, shipped.status);
  EXPECT_EQ(e.err, shipped.err);
  EXPECT_EQ(e.out, shipped.out);
  ASSERT_GE(e.events.size(), 3u);
  const json& widening = e.events[e.events.size() - 3];
  EXPECT_EQ(widening.at("op"), "widen");
  EXPECT_EQ(widening.at("flags"), json::array({"invalid"}));
  EXPECT_EQ(e.events[e.events.size() - 2].at("condition"), "Domain");
}

// A read whose number is beyond the extended range stops the run: its read
// is in the trace, and the stop stands at the read.
TEST(ExplainFaults, AReadThatOverflowsIsRecordedWithTheStopAtItsPlace) {
  struct Case {
    const char* program;
    const char* input;
    int line;
    std::size_t reads;
  };
  const Case cases[] = {{"gradeband", "2e4932", 11, 1}, {"quadroot", "1,2e4932,1", 10, 2}, {"freightcharge", "-2e4932,1,1", 12, 1}};
  for (const Case& c : cases) {
    const Explained e = explain(c.program, c.input);
    EXPECT_EQ(e.status, 1) << c.program;
    EXPECT_EQ(e.err, "Floating point error: Overflow.\r\n") << c.program;
    const auto reads = e.with_op("read");
    ASSERT_EQ(reads.size(), c.reads) << c.program << " " << c.input;
    ASSERT_GE(e.events.size(), 3u);
    const json& read = e.events[e.events.size() - 3];
    EXPECT_EQ(read, reads.back());
    EXPECT_EQ(read.at("line"), c.line);
    EXPECT_EQ(read.at("status"), "fault stop");
    EXPECT_TRUE(read.at("stored").is_null());
    EXPECT_NE(read.at("taken").get<std::string>().find("e"), std::string::npos) << read;
    const json& stop = e.events[e.events.size() - 2];
    EXPECT_EQ(stop.at("op"), "stop");
    EXPECT_EQ(stop.at("line"), c.line);
    EXPECT_EQ(e.events.back().at("status"), 1);
  }
}

// An integer division by zero is the run's last operation, at its place,
// followed by the abort there and the end with status 3.
TEST(ExplainFaults, AnIntegerDivisionByZeroIsTheLastOperation) {
  const Explained shipped = run_in("divide_by_zero", "0", shipped_fixture());
  const Explained e = run_in("divide_by_zero", "0", fixture());
  EXPECT_EQ(e.status, 3);
  EXPECT_EQ(e.status, shipped.status);
  EXPECT_EQ(e.err, shipped.err);
  EXPECT_EQ(e.out, shipped.out);
  ASSERT_GE(e.events.size(), 3u);
  const json& division = e.events[e.events.size() - 3];
  EXPECT_EQ(division.at("op"), "divide");
  EXPECT_EQ(division.at("line"), 12);
  EXPECT_EQ(division.at("operands")[1].at("decimal"), "0");
  EXPECT_TRUE(division.at("result").is_null());
  EXPECT_EQ(division.at("fault"), "divide by zero");
  const json& abort = e.events[e.events.size() - 2];
  EXPECT_EQ(abort.at("op"), "abort");
  EXPECT_EQ(abort.at("line"), 12);
  EXPECT_EQ(e.events.back().at("op"), "end");
  EXPECT_EQ(e.events.back().at("status"), 3);
  // With a divisor, the same line divides.
  const Explained divided = run_in("divide_by_zero", "2", fixture());
  EXPECT_EQ(divided.with_op("divide").at(0).at("result").at("decimal"), "3");
}

// A start-up that aborts (an environment over the limit) still writes its
// trace: the abort and the end.
TEST(ExplainFaults, AnAbortAtStartUpWritesItsTrace) {
  Surroundings large;
  large.environment = {"BIG=" + std::string(33000, 'x')};
  const Explained e = run_in("stepfunc", "13", large);
  EXPECT_EQ(e.status, 3);
  ASSERT_EQ(e.events.size(), 2u);
  EXPECT_EQ(e.events[0].at("op"), "abort");
  EXPECT_EQ(e.events[1].at("op"), "end");
  EXPECT_EQ(e.events[1].at("status"), 3);
}

// Without the argument that asks for it, no trace is written, even into a
// handle 3 the caller keeps open for a file of its own; the run is the same.
TEST(ExplainFaults, TheTraceGoesOnlyWhereTheCallerAskedForIt) {
  const std::string own = "the caller's own data, not to be touched\n";
  for (const char* program : {"freightcharge", "lowerchar", "quadroot"}) {
    std::string after;
    Surroundings own_handle;
    own_handle.trace_asked = false;
    own_handle.own_file = own;
    const Explained unasked = run_in(program, "1,1e20,1", own_handle, &after);
    const Explained asked = explain(program, "1,1e20,1");
    EXPECT_EQ(after, own) << program;
    EXPECT_EQ(unasked.out, asked.out) << program;
    EXPECT_EQ(unasked.err, asked.err) << program;
    EXPECT_EQ(unasked.status, asked.status) << program;
    EXPECT_FALSE(asked.events.empty()) << program;
  }
}

// A run that waits for its input has written out its trace up to the
// waiting read's scan event, so a reader sees every step so far.
TEST(ExplainFaults, ARunThatWaitsForInputHasWrittenItsTraceUpToTheScan) {
  int input[2], trace[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(trace), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, trace[1], 3);
  const std::string path = std::string(std::getenv("CONFRAME_EXPLAIN_DIR")) + "/freightcharge";
  char trace_argument[] = "--trace-fd=3";
  char* argv[] = {const_cast<char*>(path.c_str()), trace_argument, nullptr};
  char env_path[] = "PATH=/usr/bin:/bin";
  char* envp[] = {env_path, nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(trace[1]);

  // Nothing is typed until the scan has come, or ten seconds have passed.
  std::string seen;
  pollfd waiting{trace[0], POLLIN, 0};
  while (seen.find("\"op\":\"scan\"") == std::string::npos && poll(&waiting, 1, 10000) == 1) {
    char bytes[4096];
    const ssize_t got = read(trace[0], bytes, sizeof bytes);
    if (got <= 0) break;
    seen.append(bytes, static_cast<std::size_t>(got));
  }
  const std::string typed = "3.7,10.5,250\n";
  EXPECT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(input[1]);
  for (char bytes[4096]; read(trace[0], bytes, sizeof bytes) > 0;) {
  }
  close(trace[0]);
  int status = 0;
  waitpid(pid, &status, 0);

  ASSERT_FALSE(seen.empty());
  ASSERT_EQ(seen.back(), '\n');
  std::vector<json> before;
  for (std::size_t at = 0, end; (end = seen.find('\n', at)) != std::string::npos; at = end + 1)
    before.push_back(json::parse(seen.substr(at, end - at)));
  // The six declarations, then the scan; no read yet.
  ASSERT_EQ(before.size(), 7u) << seen;
  EXPECT_EQ(before.back().at("op"), "scan");
  EXPECT_EQ(before.back().at("format"), "%f,%f,%d");
  EXPECT_EQ(before.back().at("line"), 12);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
}  // namespace conframe::explain_tests
