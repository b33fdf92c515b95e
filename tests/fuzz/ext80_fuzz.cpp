// The software extended type against the host's 80-bit hardware: every bit
// of the result and every exception flag, for any two encodings.
#include <conframe/detail/ext80.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "check.h"
#include "x87.h"

namespace {

using conframe::detail::ext80;
namespace x87 = conframe::test::x87;

enum class operation { add, subtract, multiply, divide, square_root, to_single, to_double };

ext80 operand(const std::uint8_t* bytes)
{
    ext80 v;
    std::memcpy(&v.sig, bytes, 8);
    std::memcpy(&v.sign_exp, bytes + 8, 2);
    return v;
}

std::string show(ext80 v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", v.sign_exp, static_cast<unsigned long long>(v.sig));
    return text;
}

// The extended result (add .. square_root), or the single or double bits
// (to_single, to_double), with the exception flags.
struct outcome {
    ext80 value{0, 0};
    std::uint64_t narrow = 0;
    unsigned flags = 0;
};

outcome of(x87::outcome<ext80> r) { return outcome{r.value, 0, r.flags}; }
template <class Bits>
outcome of_narrow(x87::outcome<Bits> r)
{
    return outcome{ext80{0, 0}, r.value, r.flags};
}

outcome run_hardware(operation op, ext80 a, ext80 b)
{
    switch (op) {
    case operation::add: return of(x87::add(a, b));
    case operation::subtract: return of(x87::sub(a, b));
    case operation::multiply: return of(x87::mul(a, b));
    case operation::divide: return of(x87::div(a, b));
    case operation::square_root: return of(x87::sqrt(a));
    case operation::to_single: return of_narrow(x87::to_f32(a, false));
    case operation::to_double: return of_narrow(x87::to_f64(a, false));
    }
    return outcome{};
}

outcome run_frame(operation op, ext80 a, ext80 b)
{
    using namespace conframe::detail;
    outcome o;
    switch (op) {
    case operation::add: o.value = ext_add(a, b, o.flags); break;
    case operation::subtract: o.value = ext_sub(a, b, o.flags); break;
    case operation::multiply: o.value = ext_mul(a, b, o.flags); break;
    case operation::divide: o.value = ext_div(a, b, o.flags); break;
    case operation::square_root: o.value = ext_sqrt(a, o.flags); break;
    case operation::to_single: o.narrow = ext_to_f32(a, rounding::nearest_even, o.flags); break;
    case operation::to_double: o.narrow = ext_to_f64(a, rounding::nearest_even, o.flags); break;
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    // Short inputs count too, padded with zeros.
    std::uint8_t bytes[21] = {};
    std::memcpy(bytes, input, std::min(size, sizeof bytes));
    const std::uint8_t* data = bytes;
    const auto op = static_cast<operation>(data[0] % 7);
    const ext80 a = operand(data + 1);
    ext80 b = operand(data + 11);
    // Half the time the operands lie close together, where cancellation,
    // carries and ties live.
    if (data[0] & 0x80) {
        unsigned near = ((a.sign_exp & 0x7FFFu) + (b.sign_exp & 0x3Fu) + 0x8000u - 32u) & 0x7FFFu;
        b.sign_exp = static_cast<std::uint16_t>(near | (b.sign_exp & 0x8000u));
    }
    const outcome mine = run_frame(op, a, b);
    const outcome hardware = run_hardware(op, a, b);
    const std::string operands =
        "operation " + std::to_string(static_cast<int>(op)) + " on " + show(a) + ", " + show(b);
    const bool narrows = op == operation::to_single || op == operation::to_double;
    if (narrows) {
        fuzz::require(mine.narrow == hardware.narrow, "narrowed bits differ; " + operands);
    } else {
        fuzz::require(mine.value.sig == hardware.value.sig && mine.value.sign_exp == hardware.value.sign_exp,
                      "result " + show(mine.value) + ", the hardware " + show(hardware.value) + "; " + operands);
    }
    fuzz::require(mine.flags == hardware.flags, "flags " + std::to_string(mine.flags) + ", the hardware " +
                                                     std::to_string(hardware.flags) + "; " + operands);
    return 0;
}
