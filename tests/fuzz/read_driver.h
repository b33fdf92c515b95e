// One formatted read of the frame over a fuzz input, checked against the
// model: the read returns, stops or stores what the model says, targets it
// does not assign keep what they held, and the input left over, the handed
// back character first, is what the model left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "fuzz_platform.h"
#include "read_model.h"
#include "stream_input.h"

namespace fuzz {

template <class Scan, class TargetBits>
void check_read(std::string_view format, const std::uint8_t* data, std::size_t size, Scan scan,
                TargetBits target_bits)
{
    stream_bytes in = decode(data, size);
    fresh(in.bytes, in.read_size);
    const std::vector<int> text = delivered(in.bytes);
    const std::vector<std::uint32_t> before = target_bits();
    int returned = 0;
    const int stop_status = ends_with([&] { returned = scan(); });
    const std::vector<std::uint32_t> after = target_bits();
    const modelled_read m = model_read(format, text);
    auto input = [&] { return "input " + describe(text); };

    require((stop_status >= 0) == m.overflow_stop, [&] { return "the read stops the program only at an overflow; " + input(); });
    if (m.overflow_stop) {
        require(stop_status == 1, "the overflow stop ends with status 1");
        require(current().all(2) == "Floating point error: Overflow.\r\n", "the overflow stop's message");
    } else {
        require(returned == m.returned, [&] {
            return "returned " + std::to_string(returned) + ", the model " + std::to_string(m.returned) + "; " +
                   input();
        });
        require(current().all(2).empty(), "nothing on standard error");
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::uint32_t expected = m.assigned[i] ? m.bits[i] : before[i];
        require(after[i] == expected, [&] {
            return "target " + std::to_string(i) + " holds " + std::to_string(after[i]) + ", the model " +
                   std::to_string(expected) + "; " + input();
        });
    }
    const std::vector<int> rest = rest_of_input();
    const std::vector<int> expected_rest(text.begin() + static_cast<std::ptrdiff_t>(m.consumed), text.end());
    require(rest == expected_rest, [&] {
        return "left in the input: " + describe(rest) + ", the model " + describe(expected_rest) + "; " + input();
    });
    require(current().all(1).empty(), "nothing on standard output");
}

} // namespace fuzz
