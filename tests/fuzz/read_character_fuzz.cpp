// "%c" over arbitrary standard input.
#include <conframe.h>

#include "read_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A known starting byte that differs from the 0xFF the model expects once the input has ended.
    conframe::Char ch = conframe::Char::from_byte(0xA5);
    fuzz::check_read(
        "%c", data, size, [&] { return conframe::scan("%c", &ch); },
        [&] { return std::vector<std::uint32_t>{static_cast<std::uint8_t>(ch.value())}; });
    return 0;
}
