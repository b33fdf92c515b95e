#pragma once

// Running a program of the explain build with its trace on handle 3, and
// finding events in the trace.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace conframe::explain_tests {

using nlohmann::json;

struct Explained {
  std::string out;
  std::string err;
  int status = -1;
  std::vector<json> events;

  // The events on a source line, in order.
  std::vector<json> on_line(int line) const;
  // The events with this op, in order, on any line.
  std::vector<json> with_op(std::string_view op) const;
};

// Runs build/<preset>/explain/<program> (CONFRAME_EXPLAIN_DIR names the
// folder) with `input` as standard input, a small environment and its
// trace asked for on handle 3.
Explained explain(std::string_view program, std::string_view input);

// The same run with handle 3 a pipe whose reader has gone: no trace.
Explained explain_unread(std::string_view program, std::string_view input);

// How a run is started, for the runs the two above do not cover.
struct Surroundings {
  // A program of the tests' own (tests/explain/fixtures), explained or as shipped.
  bool fixture = false;
  bool shipped = false;
  // The trace asked for on handle 3 by the argument.
  bool trace_asked = true;
  // What handle 3 holds when the caller keeps a file of its own open there
  // (and asks for no trace); empty for the trace's own file.
  std::string own_file;
  std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
};
// The run, and in `own_file_after` what the caller's own file holds after it.
Explained run_in(std::string_view program, std::string_view input, const Surroundings& how,
                 std::string* own_file_after = nullptr);

// The source text of a program: one of the twelve, or a fixture.
std::string source_of(std::string_view program, bool fixture = false);

// The bits of a value of the trace: {"format", "decimal", "hex"}.
std::uint64_t bits_of(const json& value);
// An extended value's sign and exponent, the four hex digits ahead of its
// significand.
std::uint16_t top_of(const json& value);

}  // namespace conframe::explain_tests
