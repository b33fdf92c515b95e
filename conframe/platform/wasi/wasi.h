// The WASI preview 1 calls this layer makes, as the host exports them, and
// the layouts they read and write (all little-endian, 32-bit pointers).
#pragma once

#include <cstddef>
#include <cstdint>

namespace conframe::wasi {

using error = std::uint16_t;
constexpr error success = 0;
constexpr error again = 6;
constexpr error interrupted = 26;

enum class file_type : std::uint8_t {
    unknown = 0,
    block_device = 1,
    character_device = 2,
    directory = 3,
    regular_file = 4,
    socket_dgram = 5,
    socket_stream = 6,
    symbolic_link = 7,
};

struct fd_status {
    file_type type;
    std::uint16_t flags;
    std::uint64_t rights_base;
    std::uint64_t rights_inheriting;
};
static_assert(sizeof(fd_status) == 24);

struct io_vector {
    const void* buffer;
    std::size_t length;
};

enum class event_type : std::uint8_t { clock = 0, fd_read = 1, fd_write = 2 };
constexpr std::uint32_t clock_monotonic = 1;

struct clock_subscription {
    std::uint32_t id;
    std::uint64_t timeout_ns; // relative to now, with flags 0
    std::uint64_t precision_ns;
    std::uint16_t flags;
};

struct handle_subscription {
    std::uint32_t fd;
};

// A subscription is a tagged union: a clock's timeout, or a handle.
struct subscription {
    std::uint64_t user_data;
    event_type type;
    union {
        clock_subscription clock;
        handle_subscription handle;
    };
};
static_assert(sizeof(subscription) == 48);

struct event {
    std::uint64_t user_data;
    error result;
    event_type type;
    std::uint64_t bytes_available;
    std::uint16_t flags;
};
static_assert(sizeof(event) == 32);

#define CONFRAME_WASI_IMPORT(name) __attribute__((import_module("wasi_snapshot_preview1"), import_name(#name)))

extern "C" {
CONFRAME_WASI_IMPORT(fd_read) error fd_read(int fd, const io_vector* vectors, std::size_t count, std::size_t* got);
CONFRAME_WASI_IMPORT(fd_write)
error fd_write(int fd, const io_vector* vectors, std::size_t count, std::size_t* put);
CONFRAME_WASI_IMPORT(fd_fdstat_get) error fd_fdstat_get(int fd, fd_status* status);
CONFRAME_WASI_IMPORT(environ_sizes_get) error environ_sizes_get(std::size_t* entries, std::size_t* bytes);
CONFRAME_WASI_IMPORT(poll_oneoff)
error poll_oneoff(const subscription* in, event* out, std::size_t count, std::size_t* events);
[[noreturn]] CONFRAME_WASI_IMPORT(proc_exit) void proc_exit(std::uint32_t status);
}

#undef CONFRAME_WASI_IMPORT

} // namespace conframe::wasi
