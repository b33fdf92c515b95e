// Raw Linux system calls: the numbers, the kernel's own structure layouts
// and the calling sequence of each processor this layer stands on. A call
// returns its result, or the negated error number in -4095..-1.
#pragma once

#include <cstddef>

namespace conframe::detail::kernel {

#if defined(__x86_64__)

namespace call {
inline constexpr long read = 0;
inline constexpr long write = 1;
inline constexpr long fstat = 5;
inline constexpr long rt_sigaction = 13;
inline constexpr long exit_group = 231;
inline constexpr long ppoll = 271;
inline constexpr long statx = 332;
} // namespace call

// struct stat as the x86-64 kernel fills it in.
struct file_status {
    unsigned long device;
    unsigned long inode;
    unsigned long links;
    unsigned int mode;
    unsigned int rest[29];
};
static_assert(sizeof(file_status) == 144);

inline long system_call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    register long r10 asm("r10") = d;
    register long r8 asm("r8") = e;
    long result;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
                 : "rcx", "r11", "memory");
    return result;
}

#elif defined(__aarch64__)

namespace call {
inline constexpr long ppoll = 73;
inline constexpr long read = 63;
inline constexpr long write = 64;
inline constexpr long fstat = 80;
inline constexpr long exit_group = 94;
inline constexpr long rt_sigaction = 134;
inline constexpr long statx = 291;
} // namespace call

// struct stat as the kernel's generic layout fills it in.
struct file_status {
    unsigned long device;
    unsigned long inode;
    unsigned int mode;
    unsigned int rest[27];
};
static_assert(sizeof(file_status) == 128);

inline long system_call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a;
    register long x1 asm("x1") = b;
    register long x2 asm("x2") = c;
    register long x3 asm("x3") = d;
    register long x4 asm("x4") = e;
    asm volatile("svc #0"
                 : "+r"(x0)
                 : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4)
                 : "memory");
    return x0;
}

#else
#error "the kernel platform layer knows only x86-64 and aarch64"
#endif

// Error numbers and flags common to both processors.
inline constexpr long error_interrupted = -4;   // EINTR
inline constexpr long error_would_block = -11;  // EAGAIN, EWOULDBLOCK
inline constexpr long error_bad_address = -14;  // EFAULT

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
inline constexpr unsigned int statx_type = 0x0001;       // STATX_TYPE
inline constexpr long at_empty_path = 0x1000;            // AT_EMPTY_PATH

inline constexpr unsigned int type_mask = 0170000;
inline constexpr unsigned int type_fifo = 0010000;
inline constexpr unsigned int type_character_device = 0020000;
inline constexpr unsigned int type_regular = 0100000;
inline constexpr unsigned int type_socket = 0140000;

inline constexpr int signal_broken_pipe = 13;      // SIGPIPE
inline constexpr int signal_file_too_large = 25;   // SIGXFSZ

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

} // namespace conframe::detail::kernel
