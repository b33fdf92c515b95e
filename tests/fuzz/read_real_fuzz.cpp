// "%f" over arbitrary standard input: the stored single against the host's
// extended hardware forming the value as the reading rules say.
#include <conframe.h>

#include "read_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    conframe::Single grade = conframe::Single::from_bits(0x7F7F1234u);
    fuzz::check_read(
        "%f", data, size, [&] { return conframe::scan("%f", &grade); },
        [&] { return std::vector<std::uint32_t>{grade.bits()}; });
    return 0;
}
