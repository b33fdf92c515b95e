// An independent model of the formatted read, written from its rules: what
// each directive takes from the delivered characters, what it stores, and
// what the read returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

struct modelled_read {
    // One entry per conversion: whether it was assigned, and the bits it
    // received (an int's 16 bits, a char's byte, a single's pattern).
    std::vector<bool> assigned;
    std::vector<std::uint32_t> bits;
    int returned = 0;
    bool overflow_stop = false; // the read ended the program
    std::size_t consumed = 0;   // characters taken from the input
};

// `format` is one of those in use: conversions %d %c %f and literal commas.
modelled_read model_read(std::string_view format, const std::vector<int>& text);

} // namespace fuzz
