/*
 * Resets the fake host around the given input and raises a read size of 0 to 1.
 */
#include "fuzz_platform.h"

#include <algorithm>
#include <utility>

namespace fuzz {

fake::host& fresh(std::string input, std::size_t read_size)
{
    fake::host& host = fake::reset(std::move(input));
    host.read_size = std::max<std::size_t>(read_size, 1);
    return host;
}

} // namespace fuzz
