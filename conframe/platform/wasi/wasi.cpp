// The platform layer on WASI preview 1. A runtime may hand over its
// standard handles non-blocking, so a read or a write that would block
// waits for the handle in poll_oneoff instead of spinning or giving up.
#include "platform/wasi/wasi.h"
#include "platform/platform.h"

namespace conframe::detail::platform {

namespace {

constexpr std::uint64_t nanoseconds_per_millisecond = 1'000'000;

// Waits until the handle is ready for `type`, or until `bound_ms` has
// passed; either way the caller tries again. A runtime that cannot wait on
// a handle still sleeps on the clock, so a retry never spins.
void wait_for(int fd, wasi::event_type type, std::uint64_t bound_ms)
{
    wasi::subscription on[2]{};
    on[0].type = type;
    on[0].handle.fd = static_cast<std::uint32_t>(fd);
    on[1].type = wasi::event_type::clock;
    on[1].clock.id = wasi::clock_monotonic;
    on[1].clock.timeout_ns = bound_ms * nanoseconds_per_millisecond;
    wasi::event happened[2];
    std::size_t count = 0;
    if (wasi::poll_oneoff(on, happened, 2, &count) == wasi::success) return;
    on[1].clock.timeout_ns = 10 * nanoseconds_per_millisecond;
    wasi::poll_oneoff(&on[1], happened, 1, &count);
}

// Input may take as long as a user takes to type it; output is waited on at
// most a second at a time, in case the runtime never reports the handle ready.
constexpr std::uint64_t read_bound_ms = 60'000;
constexpr std::uint64_t write_bound_ms = 1'000;

} // namespace

long read_some(int fd, void* buffer, std::size_t n)
{
    wasi::io_vector into{buffer, n};
    for (;;) {
        std::size_t got = 0;
        wasi::error e = wasi::fd_read(fd, &into, 1, &got);
        if (e == wasi::success) return static_cast<long>(got);
        if (e == wasi::again) {
            wait_for(fd, wasi::event_type::fd_read, read_bound_ms);
        } else if (e != wasi::interrupted) {
            return -1;
        }
    }
}

std::size_t write_all(int fd, const void* buffer, std::size_t n)
{
    const char* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        wasi::io_vector from{p + done, n - done};
        std::size_t put = 0;
        wasi::error e = wasi::fd_write(fd, &from, 1, &put);
        if (e == wasi::success && put > 0) {
            done += put;
        } else if (e == wasi::again) {
            wait_for(fd, wasi::event_type::fd_write, write_bound_ms);
        } else if (e != wasi::interrupted) {
            break;
        }
    }
    return done;
}

handle_kind kind_of(int fd)
{
    wasi::fd_status status{};
    if (wasi::fd_fdstat_get(fd, &status) != wasi::success) return handle_kind::other;
    switch (status.type) {
    case wasi::file_type::character_device: return handle_kind::character_device;
    case wasi::file_type::socket_stream:
    case wasi::file_type::socket_dgram: return handle_kind::pipe_or_socket;
    default: return handle_kind::other;
    }
}

// WASI has no signals: a write to a pipe without a reader fails on its own.
void ignore_broken_pipe() {}

void ignore_write_signals() {}

void end_process(int status) { wasi::proc_exit(static_cast<std::uint32_t>(status & 0xFF)); }

} // namespace conframe::detail::platform
