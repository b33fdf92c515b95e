#include "decimal_out/nearest_power_of_ten.h"

#include "decimal_out/power_of_ten_bits.h"

namespace conframe::detail {

ext80 nearest_pow10(int n)
{
    const pow10_binary power = pow10_parts(n);
    const std::uint64_t sig = power.sig + (power.rounds_up ? 1u : 0u);
    return ext80{sig, static_cast<std::uint16_t>(power.exp + ext_bias)};
}

} // namespace conframe::detail
