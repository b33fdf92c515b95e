// Where the trace goes, from the command line: the argument
// `--trace-fd=N` names the handle, which the caller opened for it. Without
// it no trace is written, so a handle the caller left open for its own
// use is never touched. The programs read no arguments, and nothing
// measures or copies them, so the program never sees the one that names
// the trace.
#pragma once

namespace conframe::detail::explain {

// One argument: the trace goes to its handle when it is `--trace-fd=N`
// with N a handle beyond the three standard ones.
void take_argument(const char* argument);

// The arguments of a process the Linux kernel started: the list of their
// addresses ends right ahead of the environment's, after their count.
void take_arguments_ahead_of(char** environment);

// The arguments a WASI runtime hands over.
void take_wasi_arguments();

} // namespace conframe::detail::explain
