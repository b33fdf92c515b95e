// The explain build's trace of the runs that tell its story, checked
// against the frame's own arithmetic (the shipped frame's functions,
// computing what the program's expressions compute) and its decimal
// expansions against GMP.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "conframe/detail/ext80.h"
#include "conframe/detail/write.h"
#include "decimal_in/decimal_value.h"
#include "exact_decimal.h"
#include "explain_run.h"

namespace conframe::explain_tests {
namespace {

using detail::ext80;

// The digits of a plain typed number, as the read's lexer finds them.
detail::decimal_digits digits_of(std::string_view typed) {
  detail::decimal_digits d{false, 0, 0, 0, 0};
  std::size_t i = 0;
  if (typed[i] == '-' || typed[i] == '+') d.negative = typed[i++] == '-';
  bool point = false;
  for (; i < typed.size() && typed[i] != 'e'; ++i) {
    if (typed[i] == '.') {
      point = true;
      continue;
    }
    if (d.count == 0 && typed[i] == '0') continue;
    if (!point) ++d.point;
    d.m = d.m * 10 + static_cast<unsigned>(typed[i] - '0');
    ++d.count;
  }
  if (i < typed.size()) d.exponent = std::stoi(std::string(typed.substr(i + 1)));
  return d;
}

// What "%f" stores for a typed number, by the frame's conversion.
std::uint32_t read_single(std::string_view typed) {
  unsigned flags = 0;
  return detail::store_read_single(detail::decimal_to_ext(digits_of(typed), flags));
}

ext80 widen(std::uint32_t single) {
  unsigned flags = 0;
  return detail::ext_from_f32(single, flags);
}

ext80 constant(double d) {
  unsigned flags = 0;
  return detail::ext_from_f64(std::bit_cast<std::uint64_t>(d), flags);
}

void expect_ext(const json& value, ext80 expected, const std::string& what) {
  EXPECT_EQ(value.at("format"), "extended") << what;
  EXPECT_EQ(bits_of(value), expected.sig) << what;
  EXPECT_EQ(top_of(value), expected.sign_exp) << what;
}

std::vector<bool> outcomes_of(const std::vector<json>& events, std::string_view op) {
  std::vector<bool> outcomes;
  for (const json& e : events)
    if (e.at("op") == op) outcomes.push_back(e.at("outcome"));
  return outcomes;
}

std::vector<json> with_op(const std::vector<json>& events, std::string_view op) {
  std::vector<json> found;
  for (const json& e : events)
    if (e.at("op") == op) found.push_back(e);
  return found;
}

// The text "%w.pf" makes of a single handed to output, by the frame.
std::string fixed_text(std::uint32_t single, int precision) {
  unsigned flags = 0;
  char text[512];
  const std::size_t n = detail::format_fixed(detail::f64_from_f32(single, flags), precision, text);
  return std::string(text, n);
}

struct ProgramRun {
  const char* program;
  const char* input;
};

const ProgramRun story_runs[] = {
    {"quadroot", "1,-3,2"}, {"freightcharge", "3.7,10.5,250"}, {"elsebind", ""}, {"quadroot", "1,1e20,1"},
    {"leapyear", "1900"},   {"lowerchar", ""},
    // Values of every format and class: tiny extended products, an
    // infinity, a NaN, a negative zero.
    {"freightcharge", "1e-30,1e-30,1"}, {"sortthree", "-INF,+INF,-0"}, {"freightcharge", "+NAN,1,100"},
};

TEST(ExplainTrace, EveryValueIsTheExactExpansionOfItsBits) {
  for (const ProgramRun& run : story_runs) {
    const Explained e = explain(run.program, run.input);
    ASSERT_FALSE(e.events.empty()) << run.program << " " << run.input;
    std::size_t checked = 0;
    auto check = [&](const json& value) {
      if (!value.is_object() || !value.contains("hex")) return;
      EXPECT_EQ(value.at("decimal"), exact_decimal_of(value)) << run.program << " " << run.input << ": " << value;
      ++checked;
    };
    for (const json& event : e.events) {
      for (const char* key : {"result", "value", "stored"})
        if (event.contains(key)) check(event.at(key));
      for (const char* key : {"operands", "parts"})
        if (event.contains(key))
          for (const json& item : event.at(key)) {
            check(item);
            if (item.contains("value")) check(item.at("value"));
          }
    }
    EXPECT_GT(checked, 0u) << run.program;
  }
}

TEST(ExplainTrace, QuadrootWithDistinctRootsShowsTheDiscriminantTheBranchAndTheRoots) {
  const Explained e = explain("quadroot", "1,-3,2");
  const std::uint32_t a = read_single("1"), b = read_single("-3"), c = read_single("2");
  const auto reads = e.with_op("read");
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(bits_of(reads[0].at("stored")), a);
  EXPECT_EQ(bits_of(reads[1].at("stored")), b);
  EXPECT_EQ(bits_of(reads[2].at("stored")), c);

  // disc = b * b - a * 4.0 * c, in extended, rounded once into the single.
  unsigned flags = 0;
  const ext80 b_squared = detail::ext_mul(widen(b), widen(b), flags);
  const ext80 four_ac = detail::ext_mul(detail::ext_mul(widen(a), constant(4.0), flags), widen(c), flags);
  const ext80 difference = detail::ext_sub(b_squared, four_ac, flags);
  unsigned store_flags = 0;
  const std::uint32_t disc = detail::ext_to_f32(difference, detail::rounding::nearest_even, store_flags);
  const auto stores = with_op(e.on_line(16), "round");
  ASSERT_EQ(stores.size(), 1u);
  expect_ext(stores[0].at("operands")[0], difference, "the discriminant before its store");
  EXPECT_EQ(bits_of(stores[0].at("result")), disc);
  EXPECT_EQ(stores[0].at("result").at("decimal"), "1");
  EXPECT_TRUE(stores[0].at("exact"));

  // Not two equal roots; distinct real ones; the complex branch never runs.
  EXPECT_EQ(outcomes_of(e.on_line(17), "test"), std::vector<bool>{false});
  EXPECT_EQ(outcomes_of(e.on_line(19), "test"), std::vector<bool>{true});
  for (int line : {13, 18, 24, 25, 26, 27, 28}) EXPECT_TRUE(e.on_line(line).empty()) << "line " << line;

  // x1 = (sqrt(disc) + (-b)) / (a * 2.0), x2 = ((-b) - sqrt(disc)) / (a * 2.0).
  unsigned f = 0;
  const ext80 root = detail::ext_sqrt(detail::ext_from_f64(detail::f64_from_f32(disc, f), f), f);
  const ext80 two_a = detail::ext_mul(widen(a), constant(2.0), f);
  const ext80 minus_b = detail::ext_neg(widen(b));
  const std::uint32_t x1 =
      detail::ext_to_f32(detail::ext_div(detail::ext_add(root, minus_b, f), two_a, f), detail::rounding::nearest_even, f);
  const std::uint32_t x2 =
      detail::ext_to_f32(detail::ext_div(detail::ext_sub(minus_b, root, f), two_a, f), detail::rounding::nearest_even, f);
  const auto x1_store = with_op(e.on_line(20), "round"), x2_store = with_op(e.on_line(21), "round");
  ASSERT_EQ(x1_store.size(), 1u);
  ASSERT_EQ(x2_store.size(), 1u);
  EXPECT_EQ(bits_of(x1_store[0].at("result")), x1);
  EXPECT_EQ(bits_of(x2_store[0].at("result")), x2);
  const auto writes = with_op(e.on_line(22), "write");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].at("parts")[1].at("text"), "  " + fixed_text(x1, 4));
  EXPECT_EQ(writes[0].at("parts")[3].at("text"), "  " + fixed_text(x2, 4));
}

TEST(ExplainTrace, FreightchargeShowsEachProductAndItsRoundingDownToTheCharge) {
  const Explained e = explain("freightcharge", "3.7,10.5,250");
  const std::uint32_t p = read_single("3.7"), w = read_single("10.5");
  EXPECT_EQ(e.with_op("read")[0].at("stored").at("decimal"), "3.7000000476837158203125");

  // The discount of 2 for a distance of 250, then
  // f = p * w * s * (1.0 - d / 100.0) with every intermediate extended.
  unsigned flags = 0;
  const std::uint32_t d = detail::ext_to_f32(constant(2.0), detail::rounding::nearest_even, flags);
  const ext80 pw = detail::ext_mul(widen(p), widen(w), flags);
  const ext80 pws = detail::ext_mul(pw, detail::ext_from_i16(250), flags);
  const ext80 share = detail::ext_sub(constant(1.0), detail::ext_div(widen(d), constant(100.0), flags), flags);
  const ext80 charge = detail::ext_mul(pws, share, flags);
  unsigned store_flags = 0;
  const std::uint32_t f = detail::ext_to_f32(charge, detail::rounding::nearest_even, store_flags);

  const auto line = e.on_line(32);
  const auto products = with_op(line, "multiply");
  ASSERT_EQ(products.size(), 3u);
  expect_ext(products[0].at("result"), pw, "p * w");
  expect_ext(products[1].at("result"), pws, "p * w * s");
  expect_ext(products[2].at("result"), charge, "the charge");
  // Each product's own conditions: p * w and p * w * s are exact, the
  // charge is not.
  unsigned pw_flags = 0, pws_flags = 0, charge_flags = 0;
  detail::ext_mul(widen(p), widen(w), pw_flags);
  detail::ext_mul(pw, detail::ext_from_i16(250), pws_flags);
  detail::ext_mul(pws, share, charge_flags);
  const unsigned product_flags[] = {pw_flags, pws_flags, charge_flags};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(products[i].at("exact"), (product_flags[i] & detail::fl_inexact) == 0) << products[i];
    EXPECT_EQ(products[i].at("flags").size(), static_cast<std::size_t>(std::popcount(product_flags[i]))) << products[i];
  }
  EXPECT_EQ(products[2].at("flags"), json::array({"inexact"}));
  const auto subtraction = with_op(line, "subtract");
  ASSERT_EQ(subtraction.size(), 1u);
  expect_ext(subtraction[0].at("result"), share, "1.0 - d / 100.0");
  const auto store = with_op(line, "round");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(bits_of(store[0].at("result")), f);
  EXPECT_EQ(store[0].at("result").at("decimal"), "9518.25");
  EXPECT_EQ(store[0].at("exact"), (store_flags & detail::fl_inexact) == 0);
  EXPECT_FALSE(store[0].at("exact"));
  EXPECT_EQ(e.with_op("write").back().at("text"), "freight=" + std::string(15 - fixed_text(f, 4).size(), ' ') + fixed_text(f, 4));
}

TEST(ExplainTrace, ElsebindShowsTheConditionsItTestedAndTheAssignmentsThatNeverRan) {
  const Explained e = explain("elsebind", "");
  // Each comparison's outcome is the relation of its own operands.
  for (const json& compare : e.with_op("compare")) {
    const auto x = static_cast<std::int16_t>(bits_of(compare.at("operands")[0]));
    const auto y = static_cast<std::int16_t>(bits_of(compare.at("operands")[1]));
    const std::string relation = compare.at("relation");
    const bool holds = relation == "<" ? x < y : relation == "!=" ? x != y : relation == "==" ? x == y : false;
    EXPECT_EQ(compare.at("outcome"), holds) << compare;
  }
  std::vector<int> tested_lines;
  std::vector<bool> outcomes;
  for (const json& test : e.with_op("test")) {
    tested_lines.push_back(test.at("line"));
    outcomes.push_back(test.at("outcome"));
  }
  EXPECT_EQ(tested_lines, (std::vector<int>{11, 12, 13, 15}));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, false, false}));
  // a = 1 and a = 10 never ran; a = -1 did, and is what is written.
  EXPECT_TRUE(e.on_line(14).empty());
  EXPECT_TRUE(e.on_line(16).empty());
  const auto stores = e.with_op("assign");
  ASSERT_EQ(stores.size(), 1u);
  EXPECT_EQ(stores[0].at("line"), 18);
  EXPECT_EQ(stores[0].at("value").at("decimal"), "-1");
  EXPECT_EQ(e.with_op("write").at(0).at("text"), "-1\n");
}

TEST(ExplainTrace, QuadrootOverflowStopsAtTheStoreOfTheDiscriminant) {
  const Explained e = explain("quadroot", "1,1e20,1");
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Floating point error: Overflow.\r\n");
  const std::uint32_t a = read_single("1"), b = read_single("1e20"), c = read_single("1");
  unsigned flags = 0;
  const ext80 difference = detail::ext_sub(detail::ext_mul(widen(b), widen(b), flags),
                                           detail::ext_mul(detail::ext_mul(widen(a), constant(4.0), flags), widen(c), flags), flags);
  unsigned store_flags = 0;
  detail::ext_to_f32(difference, detail::rounding::nearest_even, store_flags);
  ASSERT_NE(store_flags & detail::fl_overflow, 0u);

  ASSERT_GE(e.events.size(), 3u);
  const json& faulting = e.events[e.events.size() - 3];
  const json& stop = e.events[e.events.size() - 2];
  EXPECT_EQ(faulting.at("op"), "round");
  EXPECT_EQ(faulting.at("line"), 16);
  expect_ext(faulting.at("operands")[0], difference, "the discriminant");
  EXPECT_EQ(faulting.at("result").at("decimal"), "inf");
  EXPECT_NE(std::find(faulting.at("flags").begin(), faulting.at("flags").end(), "overflow"), faulting.at("flags").end());
  EXPECT_EQ(stop.at("op"), "stop");
  EXPECT_EQ(stop.at("condition"), "Overflow");
  EXPECT_EQ(stop.at("line"), 16);
  EXPECT_EQ(e.events.back().at("op"), "end");
  EXPECT_EQ(e.events.back().at("status"), 1);
}

TEST(ExplainTrace, LeapyearOf1900TakesTheCenturyRule) {
  const Explained e = explain("leapyear", "1900");
  std::vector<int> remainders;
  for (const json& r : e.with_op("remainder")) {
    const auto year = static_cast<std::int16_t>(bits_of(r.at("operands")[0]));
    const auto divisor = static_cast<std::int16_t>(bits_of(r.at("operands")[1]));
    EXPECT_EQ(year, 1900);
    EXPECT_EQ(static_cast<std::int16_t>(bits_of(r.at("result"))), year % divisor);
    remainders.push_back(divisor);
  }
  EXPECT_EQ(remainders, (std::vector<int>{4, 100, 400}));
  EXPECT_EQ(outcomes_of(e.events, "test"), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(e.on_line(12).empty());
  EXPECT_TRUE(e.on_line(14).empty());
  EXPECT_TRUE(e.on_line(16).empty());
  EXPECT_EQ(e.with_op("assign").at(0).at("line"), 18);
  EXPECT_EQ(e.out, "1900 is nota leap year.\r\n");
}

TEST(ExplainTrace, LowercharWithNoInputShowsTheReadThatFoundTheEnd) {
  const Explained e = explain("lowerchar", "");
  const auto reads = e.with_op("read");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].at("conversion"), "%c");
  EXPECT_EQ(reads[0].at("taken"), "");
  EXPECT_EQ(reads[0].at("stopped"), "end of input");
  EXPECT_EQ(reads[0].at("status"), "end of input");
  EXPECT_EQ(reads[0].at("stored").at("hex"), "0xFF");
  EXPECT_EQ(reads[0].at("stored").at("decimal"), "-1");
  EXPECT_EQ(e.with_op("write").at(0).at("text"), "\xC3\xBF\n");  // the byte 255, as U+00FF
}

// The trace never changes the run: with nobody reading it, the program
// still writes its text and ends as it would.
TEST(ExplainTrace, ATraceNobodyReadsLeavesTheRunAsItIs) {
  for (const ProgramRun& run : story_runs) {
    const Explained traced = explain(run.program, run.input);
    const Explained unread = explain_unread(run.program, run.input);
    EXPECT_EQ(unread.out, traced.out) << run.program << " " << run.input;
    EXPECT_EQ(unread.err, traced.err) << run.program << " " << run.input;
    EXPECT_EQ(unread.status, traced.status) << run.program << " " << run.input;
    EXPECT_TRUE(unread.events.empty());
  }
}

// A read tells where its field ended and why: at a character it handed
// back, at the end of input, or at its last digit.
TEST(ExplainTrace, ReadsThatStopShowWhereAndWhy) {
  struct Case {
    const char* input;
    std::vector<std::string> stopped;
  };
  const Case cases[] = {
      {"12 ", {"character"}},
      {"   abc", {"character"}},
      {"+", {"end of input"}},
      {"99999999999", {"field complete"}},
  };
  for (const Case& c : cases) {
    const Explained e = explain("stepfunc", c.input);
    std::vector<std::string> stopped;
    for (const json& r : e.with_op("read")) stopped.push_back(r.at("stopped"));
    EXPECT_EQ(stopped, c.stopped) << c.input;
  }
  // The first 1024 characters of a field are kept; a longer one tells its length.
  for (std::size_t length : {1024u, 1025u, 2001u}) {
    const Explained long_field = explain("stepfunc", std::string(length - 1, '0') + "7");
    const json read = long_field.with_op("read").at(0);
    if (length > 1024)
      EXPECT_EQ(read.at("taken_length"), length);
    else
      EXPECT_FALSE(read.contains("taken_length")) << read;
    EXPECT_EQ(read.at("taken"), std::string(std::min<std::size_t>(length, 1024) - (length <= 1024), '0') + (length <= 1024 ? "7" : ""));
    EXPECT_EQ(read.at("stored").at("decimal"), "7");
  }
  const Explained blanks = explain("stepfunc", "   abc");
  EXPECT_EQ(blanks.with_op("read").at(0).at("skipped"), 3);
  EXPECT_EQ(blanks.with_op("read").at(0).at("at"), "a");
  EXPECT_TRUE(blanks.with_op("read").at(0).at("stored").is_null());
}

// A literal of a read's format matches its own character and nothing
// else; the read ends at the first that does not.
TEST(ExplainTrace, ALiteralOfAReadMatchesOnlyItsOwnCharacter) {
  const Explained matched = explain("quadroot", "1,2,3");
  for (const json& m : matched.with_op("match")) EXPECT_TRUE(m.at("outcome")) << m;
  EXPECT_EQ(matched.with_op("read").size(), 3u);
  const Explained other = explain("quadroot", "1;2,3");
  const auto matches = other.with_op("match");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].at("literal"), ",");
  EXPECT_FALSE(matches[0].at("outcome"));
  EXPECT_EQ(matches[0].at("stopped"), "character");
  EXPECT_EQ(matches[0].at("at"), ";");
  EXPECT_EQ(other.with_op("read").size(), 1u);
}

// The parts of every write, literal runs of any length and conversions,
// make up exactly the text it produced.
TEST(ExplainTrace, TheTextOfEveryWriteIsItsPartsInOrder) {
  for (const ProgramRun& run : story_runs) {
    const Explained e = explain(run.program, run.input);
    for (const json& write : e.with_op("write")) {
      std::string joined;
      for (const json& part : write.at("parts"))
        joined += part.contains("literal") ? part.at("literal").get<std::string>() : part.at("text").get<std::string>();
      EXPECT_EQ(joined, write.at("text")) << run.program << " " << run.input << ": " << write;
    }
  }
  const auto last = explain("quadroot", "1,-3,2").with_op("write").back();
  EXPECT_EQ(last.at("parts").back(), json({{"literal", "\n"}}));
}

// The ! of a value is 1 exactly when the value is 0.
TEST(ExplainTrace, TheNotOfAConditionIsItsOwnNegation) {
  for (const char* input : {"1,-3,2", "0,1,1", "1,2,1"}) {
    const Explained e = explain("quadroot", input);
    const auto nots = e.with_op("not");
    ASSERT_FALSE(nots.empty()) << input;
    for (const json& n : nots) {
      const bool zero = n.at("operands")[0].at("decimal") == "0";
      EXPECT_EQ(n.at("result").at("decimal"), zero ? "1" : "0") << input << ": " << n;
    }
    // Line 12's test goes the way its ! went.
    const auto line_12 = e.on_line(12);
    const json not_12 = with_op(line_12, "not").at(0);
    EXPECT_EQ(with_op(line_12, "test").at(0).at("outcome"), not_12.at("result").at("decimal") == "1") << input;
  }
}

}  // namespace
}  // namespace conframe::explain_tests
