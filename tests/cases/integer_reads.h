#pragma once

// What "%d" stores for a typed text and what it leaves unread. The frame's
// unit tests read each text straight; the program tests type it, with a
// line feed after it, into leapyear in every mode.

#include <cstdint>
#include <optional>
#include <string_view>

namespace conframe::test_cases {

struct IntegerRead {
  std::string_view input;
  std::optional<std::int16_t> stored;  // nothing: the read assigns nothing
  std::string_view rest;               // what the read leaves unread
};

// The count a read of `r` gives: one target assigned, or none, with -1 when
// the read met the end of input first.
constexpr int count_of(const IntegerRead& r) { return r.stored ? 1 : r.rest.empty() ? -1 : 0; }

inline constexpr IntegerRead integer_reads[] = {
    {"+7", 7, ""},
    {"007", 7, ""},
    {"017", 17, ""},
    {"0x1A", 0, "x1A"},
    {"12.7", 12, ".7"},
    {"-1", -1, ""},
    {"-0", 0, ""},
    {"  \t\n\v\f 5x", 5, "x"},
    // The low sixteen bits of the 32-bit value.
    {"32767", 32767, ""},
    {"32768", -32768, ""},
    {"65535", -1, ""},
    {"65536", 0, ""},
    {"100000", -31072, ""},
    {"2147483647", -1, ""},
    {"2147483648", 0, ""},
    {"4294967295", -1, ""},
    {"-4294967295", 1, ""},
    {"-2147483648", 0, ""},
    {"-32768", -32768, ""},
    {"-32769", 32767, ""},
    {"-65536", 0, ""},
    // The digit that brings the value to 2^32 ends the field, saturated.
    {"4294967296", -1, ""},
    {"42949672950", -1, ""},
    {"42949672951234", -1, "234"},
    {"99999999999", -1, "9"},
    {"99999999999999999999", -1, "9999999999"},
    {"00000000004294967297", -1, ""},
    {"-4294967296", 0, ""},
    {"-99999999999", 0, "9"},
    {"-99999999999999999999", 0, "9999999999"},
    // Nothing assigned: a sign is taken, the character after it handed back.
    {"", std::nullopt, ""},
    {"   \n\n", std::nullopt, ""},
    {"-", std::nullopt, ""},
    {"+", std::nullopt, ""},
    {"-x", std::nullopt, "x"},
    {"- 5", std::nullopt, " 5"},
    {"--5", std::nullopt, "-5"},
    {"+-5", std::nullopt, "-5"},
    {"abc", std::nullopt, "abc"},
    {".5", std::nullopt, ".5"},
    {"\x80" "1", std::nullopt, "\x80" "1"},
    {"\xa0" "2004", std::nullopt, "\xa0" "2004"},  // no byte above 127 is a blank
};

}  // namespace conframe::test_cases
