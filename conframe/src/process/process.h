// The ways a program ends. Start-up is handed over by a platform layer
// (platform/platform.h).
#pragma once

namespace conframe::detail {

// The normal end: writes out what the standard streams hold, then ends.
[[noreturn]] void exit(int status);

// The immediate end: output still held in a buffer is lost.
[[noreturn]] void _exit(int status);

// "Abnormal program termination" straight to handle 2, then status 3.
[[noreturn]] void abort();

} // namespace conframe::detail
