// The stops a program's arithmetic can reach. Both end the process at once,
// writing straight to handle 2; neither goes through formatted output.
#pragma once

#include <conframe/detail/ext80.h>

namespace conframe::detail {

// The floating-point fault stop: the message for the first stopping
// condition among `flags`, then the immediate end with status 1.
[[noreturn]] void floating_point_fault(unsigned flags);

// The one place where the conditions of an operation are raised.
inline void raise(unsigned flags)
{
    if (flags & (fl_invalid | fl_divzero | fl_overflow)) floating_point_fault(flags);
}

// The programs divide only by nonzero constants. Should a program divide by
// zero all the same, it ends as a failed start-up does ("Abnormal program
// termination", status 3) instead of leaving the result undefined.
[[noreturn]] void integer_divide_fault();

} // namespace conframe::detail
