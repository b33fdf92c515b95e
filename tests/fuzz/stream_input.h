// How a fuzz input becomes standard input, and what a text stream makes of
// the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct stream_bytes {
    std::string bytes;
    std::size_t read_size;
};

// data[0]: the most one read returns (0: 512). data[1] and data[2]: when
// data[1] is 0xF0 or more, the byte of the rest at data[2] is repeated in
// its place to a run of 32760 + (data[1] - 0xF0) characters, so that short
// inputs reach the 32767-character field. The rest: the bytes.
stream_bytes decode(const std::uint8_t* data, std::size_t size);

// The characters the stream delivers: carriage returns dropped, the first
// Ctrl-Z and everything after it gone.
std::vector<int> delivered(std::string_view bytes);

// What the frame's standard input still holds, read to its end.
std::vector<int> rest_of_input();

std::string describe(const std::vector<int>& chars, std::size_t from = 0);

} // namespace fuzz
