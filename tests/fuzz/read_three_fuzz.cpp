// The three-number formats, "%f,%f,%f" and "%f,%f,%d", chosen by the first
// byte: commas directly after their numbers, and the read ending at the
// first directive that fails.
#include <conframe.h>

#include "read_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    using conframe::Int;
    using conframe::Single;
    Single a = Single::from_bits(0x7F7F1234u), b = Single::from_bits(0x7F7F5678u);
    if (data[0] & 1) {
        Single c = Single::from_bits(0x7F7F9ABCu);
        fuzz::check_read(
            "%f,%f,%f", data + 1, size - 1, [&] { return conframe::scan("%f,%f,%f", &a, &b, &c); },
            [&] { return std::vector<std::uint32_t>{a.bits(), b.bits(), c.bits()}; });
    } else {
        Int s = Int::low_bits(0x5A5A);
        fuzz::check_read(
            "%f,%f,%d", data + 1, size - 1, [&] { return conframe::scan("%f,%f,%d", &a, &b, &s); },
            [&] {
                return std::vector<std::uint32_t>{a.bits(), b.bits(), static_cast<std::uint16_t>(s.value())};
            });
    }
    return 0;
}
