// The events of the ways a run ends. A stop is placed where the operation
// that raised it stands, the last place the trace has seen.
#include "explain/record.h"
#include "explain/trace.h"
#include "explain/variables.h"
#include "stream/output.h"

namespace conframe::detail::explain {

void stopped(const char* condition)
{
    fault_during_read();
    trace::begin(trace::last_place(), "stop");
    trace::key("condition");
    trace::text(condition);
    // A stop ends the process at once: what the buffer of a redirected
    // standard output holds is never written.
    const std::string_view lost = output::held_text();
    if (!lost.empty()) {
        trace::key("lost");
        trace::text(lost);
    }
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
    settle_declarations();
    trace::begin(trace::last_place(), "end");
    trace::key("status");
    trace::number(status);
    trace::end();
    trace::flush();
}

} // namespace conframe::detail::explain
