// "%d" over arbitrary standard input.
#include <conframe.h>

#include "read_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // This pattern must still be there after a read that assigns nothing, as on empty input or a
    // lone sign.
    conframe::Int year = conframe::Int::low_bits(0x5A5A);
    fuzz::check_read(
        "%d", data, size, [&] { return conframe::scan("%d", &year); },
        [&] { return std::vector<std::uint32_t>{static_cast<std::uint16_t>(year.value())}; });
    return 0;
}
