#include "platform/platform.h"
#include "process/process.h"

#include <conframe/detail/fault.h>
#ifdef CONFRAME_EXPLAIN
#include "explain/record.h"
#endif

namespace conframe::detail {

// One write of the whole message, whatever the state of the streams.
void abort()
{
    static constexpr char message[] = "Abnormal program termination\r\n";
#ifdef CONFRAME_EXPLAIN
    explain::aborted();
#endif
    platform::ignore_write_signals();
    platform::write_all(2, message, sizeof message - 1);
    platform::end_process(3);
}

void integer_divide_fault() { abort(); }

// Kept beside abort, not with the rest of start-up, so that a host's entry
// can take it without linking a program's main.
void platform::start_without_memory() { abort(); }

} // namespace conframe::detail
