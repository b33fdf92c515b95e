/*
 * Turns fuzz bytes into standard input and supplies what the checks compare. decode splits off
 * three control bytes and may stretch one byte into a long run, delivered gives the characters
 * expected from the stream, and rest_of_input drains what the frame has left.
 */
#include "stream_input.h"

#include "stream/input.h"

namespace fuzz {

namespace {
constexpr unsigned long_run_from = 0xF0;
// Runs from 32760 to 32775 characters straddle the field's limit.
constexpr std::size_t long_run_base = 32760;
} // namespace

stream_bytes decode(const std::uint8_t* data, std::size_t size)
{
    stream_bytes s{{}, 512};
    if (size < 3) return s;
    s.read_size = data[0] == 0 ? 512 : data[0];
    s.bytes.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    if (data[1] >= long_run_from && !s.bytes.empty()) {
        std::size_t at = data[2] % s.bytes.size();
        // The byte already there belongs to the run, hence the -1: a data[1] of 0xF7 inserts 32766
        // copies to make 32767.
        s.bytes.insert(at, long_run_base + (data[1] - long_run_from) - 1, s.bytes[at]);
    }
    return s;
}

std::vector<int> delivered(std::string_view bytes)
{
    std::vector<int> chars;
    for (unsigned char b : bytes) {
        if (b == 26) break;
        if (b != 13) chars.push_back(b);
    }
    return chars;
}

std::vector<int> rest_of_input()
{
    std::vector<int> chars;
    for (int c; (c = conframe::detail::input::get()) != conframe::detail::input::end_of_input;)
        chars.push_back(c);
    return chars;
}

std::string describe(const std::vector<int>& chars, std::size_t from)
{
    std::string s;
    for (std::size_t i = from; i < chars.size() && s.size() < 60; ++i) {
        int c = chars[i];
        s += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\" + std::to_string(c);
    }
    return s + " (" + std::to_string(chars.size() > from ? chars.size() - from : 0) + " characters)";
}

} // namespace fuzz
