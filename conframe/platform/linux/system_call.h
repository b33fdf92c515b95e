// Raw Linux system calls: what is the same on every processor this layer
// stands on, and the processor's own numbers, layouts and calling sequence
// from its file. A call returns its result, or the negated error number in
// -4095..-1.
#pragma once

#include <cstddef>

#if defined(__x86_64__)
#include "platform/linux/x86_64.h"
#elif defined(__aarch64__)
#include "platform/linux/aarch64.h"
#else
#error "the Linux platform layer knows only x86-64 and aarch64"
#endif

namespace conframe::detail::linux_kernel {

// Error numbers and flags common to both processors.
inline constexpr long error_interrupted = -4;  // EINTR
inline constexpr long error_would_block = -11; // EAGAIN, EWOULDBLOCK
inline constexpr long error_bad_address = -14; // EFAULT

// struct statx, the same on both processors, as far as the file type.
struct extended_status {
    unsigned int mask;
    unsigned int block_size;
    unsigned long attributes;
    unsigned int links;
    unsigned int user;
    unsigned int group;
    unsigned short mode;
    unsigned short rest_16;
    unsigned long rest[28];
};
static_assert(sizeof(extended_status) == 256 && offsetof(extended_status, mode) == 28);
inline constexpr unsigned int statx_type = 0x0001; // STATX_TYPE
inline constexpr long at_empty_path = 0x1000;      // AT_EMPTY_PATH

inline constexpr unsigned int type_mask = 0170000;
inline constexpr unsigned int type_fifo = 0010000;
inline constexpr unsigned int type_character_device = 0020000;
inline constexpr unsigned int type_regular = 0100000;
inline constexpr unsigned int type_socket = 0140000;

inline constexpr int signal_broken_pipe = 13;    // SIGPIPE
inline constexpr int signal_file_too_large = 25; // SIGXFSZ

// The kernel's struct sigaction on both processors.
struct signal_action {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};
inline constexpr long signal_set_size = sizeof(unsigned long);

struct time_span {
    long seconds;
    long nanoseconds;
};

struct poll_entry {
    int fd;
    short events;
    short returned_events;
};
inline constexpr short poll_in = 0x001;
inline constexpr short poll_out = 0x004;
inline constexpr short poll_error = 0x008;
inline constexpr short poll_invalid = 0x020;

} // namespace conframe::detail::linux_kernel
