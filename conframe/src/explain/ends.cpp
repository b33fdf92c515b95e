// The events of the ways a run ends. A stop is placed where the operation
// that raised it stands, the last place the trace has seen.
#include "explain/record.h"
#include "explain/trace.h"

namespace conframe::detail::explain {

void stopped(const char* condition)
{
    fault_during_read();
    trace::begin(trace::last_place(), "stop");
    trace::key("condition");
    trace::text(condition);
    trace::end();
}

// The abort ends the process itself, with status 3.
void aborted()
{
    trace::begin(trace::last_place(), "abort");
    trace::key("message");
    trace::text("Abnormal program termination");
    trace::end();
    finished(3);
}

void finished(int status)
{
    trace::begin(trace::last_place(), "end");
    trace::key("status");
    trace::number(status);
    trace::end();
    trace::flush();
}

} // namespace conframe::detail::explain
