// How "%d" reads and stores, seen through leapyear, which writes back the
// year it stored; unassigned, the year is 0.

#include <optional>
#include <span>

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

const Typed stored_values[] = {
    {"+7", 7},
    {"007", 7},
    {"017", 17},
    {"0x1A", 0},
    {"12.7", 12},
    {"32767", 32767},
    {"32768", -32768},
    {"65535", -1},
    {"65536", 0},
    {"100000", -31072},
    {"2147483647", -1},
    {"2147483648", 0},
    {"4294967295", -1},
    {"4294967296", -1},
    {"42949672950", -1},
    {"99999999999999999999", -1},
    {"00000000004294967297", -1},
    {"-4294967295", 1},
    {"-4294967296", 0},
    {"-99999999999999999999", 0},
    {"-2147483648", 0},
    {"-32768", -32768},
    {"-32769", 32767},
    {"-65536", 0},
    {"-0", 0},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"- 5", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"abc", std::nullopt},
    {".5", std::nullopt},
    {"\xa0" "2004", std::nullopt},  // no byte above 127 is a blank
};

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

std::string zeros(size_t count) { return std::string(count, '0'); }

class DecimalInput : public testing::TestWithParam<Mode> {};

TEST_P(DecimalInput, StoresTheLow16BitsOfASaturated32BitValue) {
  for (const Typed& typed : stored_values) {
    expect_year({joined({typed.input, "\n"}), typed.stored}, GetParam());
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
// unread. Leading zeros make a field that long without saturating it.
TEST_P(DecimalInput, EndsAFieldAfter32767Characters) {
  const Typed cases[] = {
      {joined({zeros(32765), "12\n"}), 12},
      {joined({zeros(32766), "12\n"}), 1},
      {joined({"-", zeros(32764), "12\n"}), -12},
      {joined({"-", zeros(32765), "12\n"}), -1},
      {joined({"+", zeros(32766), "4\n"}), 0},
      {joined({std::string(1000, ' '), zeros(32765), "12\n"}), 12},
      {joined({zeros(32765), "\r1\r2\n"}), 12},
      {joined({zeros(40000), "2004\n"}), 0},
      {joined({std::string(100000, '7'), "\n"}), -1},
      {joined({"-", std::string(100000, '7'), "\n"}), 0},
  };
  for (const Typed& typed : cases) expect_year(typed, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, DecimalInput, testing::ValuesIn(all_modes), ModeName());

// The model that predicts the random cases agrees with the values above.
TEST(DecimalModel, AgreesWithTheTables) {
  for (const auto& table : {std::span<const Typed>(stored_values),
                            std::span<const Typed>(translations),
                            std::span<const Typed>(blanks_ahead)}) {
    for (const Typed& typed : table) {
      SCOPED_TRACE(testing::PrintToString(typed.input));
      EXPECT_EQ(model::scan_decimal(typed.input), typed.stored);
    }
  }
  EXPECT_EQ(model::scan_decimal(joined({zeros(32766), "12"})), 1);
  EXPECT_EQ(model::scan_decimal(joined({"-", zeros(32765), "12"})), -1);
}

}  // namespace
}  // namespace conframe::program_tests
