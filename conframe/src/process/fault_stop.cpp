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
    // In three texts rather than through a "%s": a program that prints no
    // value then carries no formatted write.
    write_text(handle::standard_error, "Floating point error: ");
    write_text(handle::standard_error, fault_text(flags));
    write_text(handle::standard_error, ".\n");
    _exit(1);
}

} // namespace conframe::detail
