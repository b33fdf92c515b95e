#include "platform/platform.h"
#include "process/process.h"

#include <conframe/real.h>

namespace conframe::detail {

namespace {
// When one operation raises several stopping conditions, the first of
// invalid operation, division by zero and overflow names the fault.
const char* fault_text(unsigned flags)
{
    if (flags & fl_invalid) return "Domain";
    if (flags & fl_divzero) return "Divide by 0";
    return "Overflow";
}
} // namespace

void floating_point_fault(unsigned flags)
{
    platform::ignore_broken_pipe();
    const write_value text[] = {write_arg<const char*>::make(fault_text(flags))};
    write_formatted(handle::standard_error, "Floating point error: %s.\n", text, 1);
    _exit(1);
}

} // namespace conframe::detail
