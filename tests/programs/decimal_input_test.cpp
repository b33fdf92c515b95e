// How "%d" reads and stores, seen through leapyear, which writes back the
// year it stored; unassigned, the year is 0.

#include <optional>
#include <span>

#include "field_limit.h"
#include "integer_reads.h"
#include "models.h"
#include "program_run.h"

namespace conframe::program_tests {
namespace {

struct Typed {
  std::string input;
  std::optional<int16_t> stored;  // nothing: the read assigns nothing
};

void expect_year(const Typed& typed, Mode mode) {
  const std::string_view input = typed.input;
  SCOPED_TRACE(testing::PrintToString(
      input.size() > 80 ? joined({input.substr(0, 40), "...", input.substr(input.size() - 40)})
                        : typed.input));
  expect_normal_end(run_program("leapyear", typed.input, mode),
                    model::leapyear_text(typed.stored));
}

std::string repeated(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const Typed translations[] = {
    {"2004\r\n", 2004},
    {"20\r04\n", 2004},
    {"\r\n\r\n2004\r\n", 2004},
    {"19\r\r00", 1900},
    {"\r-\r4", -4},
    {"2004\x1a", 2004},
    {"20\x1a" "04", 20},
    {"\x1a" "2004", std::nullopt},
    {"  \n\x1a" "2004", std::nullopt},
    {"-\x1a" "4", std::nullopt},
};

const Typed blanks_ahead[] = {
    {" 2004", 2004},
    {"\t\v\f 1900", 1900},
    {"\n\n\n2000\n", 2000},
    {"   \n\t\n  \n  -400", -400},
    {"2004 1900", 2004},
    {"\n\n \t\n", std::nullopt},
};

class DecimalInput : public testing::TestWithParam<Mode> {};

TEST_P(DecimalInput, StoresTheLow16BitsOfASaturated32BitValue) {
  for (const test_cases::IntegerRead& read : test_cases::integer_reads) {
    expect_year({joined({read.input, "\n"}), read.stored}, GetParam());
  }
}

TEST_P(DecimalInput, DropsCarriageReturnsAndEndsAtCtrlZ) {
  for (const Typed& typed : translations) expect_year(typed, GetParam());
}

TEST_P(DecimalInput, SkipsBlanksAndEmptyLinesAheadOfTheNumber) {
  for (const Typed& typed : blanks_ahead) expect_year(typed, GetParam());
}

// The input is refilled 512 bytes at a time; a number, a carriage return and
// line feed pair or a Ctrl-Z may straddle the edge of one refill.
TEST_P(DecimalInput, ReadsAcrossTheEdgesOfTheInputBuffer) {
  for (size_t pad : {507u, 508u, 509u, 510u, 511u, 512u, 513u, 1021u, 1022u, 1024u, 1500u}) {
    SCOPED_TRACE(pad);
    expect_year({joined({std::string(pad, ' '), "2004\n"}), 2004}, GetParam());
    expect_year({joined({repeated("\r\n", pad / 2), std::string(pad % 2, ' '), "19\r00\r\n"}),
                 1900},
                GetParam());
    expect_year({joined({std::string(pad, '\n'), "\x1a" "2004"}), std::nullopt}, GetParam());
    expect_year({joined({"-", std::string(pad, '0'), "400\n"}), -400}, GetParam());
  }
  expect_year({joined({std::string(600, ' '), "\n", std::string(600, '\t'), "\n2000"}), 2000},
              GetParam());
}

// A field is at most 32767 characters, sign and digits; what follows stays
// unread.
TEST_P(DecimalInput, EndsAFieldAfter32767Characters) {
  for (const test_cases::FieldRead& read : test_cases::integer_field_reads()) {
    expect_year({joined({read.input, "\n"}), read.stored}, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DecimalInput, testing::ValuesIn(all_modes), ModeName());

// The model that predicts the random cases agrees with the values above.
TEST(DecimalModel, AgreesWithTheTables) {
  for (const test_cases::IntegerRead& read : test_cases::integer_reads) {
    SCOPED_TRACE(testing::PrintToString(std::string(read.input)));
    EXPECT_EQ(model::scan_decimal(read.input), read.stored);
  }
  for (const auto& table : {std::span<const Typed>(translations), std::span<const Typed>(blanks_ahead)}) {
    for (const Typed& typed : table) {
      SCOPED_TRACE(testing::PrintToString(typed.input));
      EXPECT_EQ(model::scan_decimal(typed.input), typed.stored);
    }
  }
  for (const test_cases::FieldRead& read : test_cases::integer_field_reads()) {
    SCOPED_TRACE(read.input.size());
    EXPECT_EQ(model::scan_decimal(read.input), read.stored);
  }
}

}  // namespace
}  // namespace conframe::program_tests
