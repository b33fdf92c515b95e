// The platform layer straight on the Linux kernel, in raw system calls.
#include "platform/linux/system_call.h"
#include "platform/platform.h"

namespace conframe::detail::platform {

using namespace linux_kernel;

namespace {

// A handle that has no data yet, or cannot take more, is waited on for a
// second at most; the read or the write is then tried again and tells what
// came. The bound is for output: a socket whose reader has shut down its
// reading side raises no event, and only a write shows that it is broken.
// False when the wait itself failed or the handle is in error.
[[gnu::noinline]] bool wait_ready(int fd, short events)
{
    poll_entry entry{fd, events, 0};
    for (;;) {
        // The kernel leaves the time still unspent in it.
        time_span most{1, 0};
        long r = system_call(call::ppoll, reinterpret_cast<long>(&entry), 1, reinterpret_cast<long>(&most), 0,
                             signal_set_size);
        if (r >= 0) return (entry.returned_events & (poll_error | poll_invalid)) == 0;
        if (r != error_interrupted) return false;
    }
}

// No handler is ever run for an ignored signal, so the restorer that x86-64
// demands of a handler (SA_RESTORER) is not needed here.
[[gnu::noinline]] void ignore(int signal)
{
    signal_action ignore{};
    ignore.handler = reinterpret_cast<void (*)(int)>(1); // SIG_IGN
    system_call(call::rt_sigaction, signal, reinterpret_cast<long>(&ignore), 0, signal_set_size);
}

// The type of an open handle. statx asked for the type alone and given no
// path is the cheapest way the kernel has to tell it: fstat gathers every
// field, and a write to the same file just after it was measured to take
// longer. Kernels that want a path for statx get an empty one; where statx
// fails (absent, or refused by a filter) fstat answers.
unsigned int file_type(int fd)
{
    // Static rather than on the stack: the deepest frame of a run decides
    // whether it reaches a stack page start-up has not touched.
    static extended_status status;
    long r = system_call(call::statx, fd, 0, at_empty_path, statx_type, reinterpret_cast<long>(&status));
    if (r == error_bad_address)
        r = system_call(call::statx, fd, reinterpret_cast<long>(""), at_empty_path, statx_type,
                        reinterpret_cast<long>(&status));
    if (r == 0 && (status.mask & statx_type) != 0) return status.mode & type_mask;
    file_status old;
    if (system_call(call::fstat, fd, reinterpret_cast<long>(&old)) != 0) return 0;
    return old.mode & type_mask;
}

} // namespace

long read_some(int fd, void* buffer, std::size_t n)
{
    for (;;) {
        long got = system_call(call::read, fd, reinterpret_cast<long>(buffer), static_cast<long>(n));
        if (got == error_would_block && wait_ready(fd, poll_in)) continue;
        if (got != error_interrupted) return got;
    }
}

std::size_t write_all(int fd, const void* buffer, std::size_t n)
{
    const char* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        long put = system_call(call::write, fd, reinterpret_cast<long>(p + done), static_cast<long>(n - done));
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == error_interrupted) {
            continue;
        } else if (put == error_would_block) {
            if (!wait_ready(fd, poll_out)) break;
        } else {
            break;
        }
    }
    return done;
}

handle_kind kind_of(int fd)
{
    switch (file_type(fd)) {
    case type_character_device: return handle_kind::character_device;
    case type_fifo:
    case type_socket: return handle_kind::pipe_or_socket;
    case type_regular: ignore(signal_file_too_large); return handle_kind::other;
    default: return handle_kind::other;
    }
}

void ignore_broken_pipe() { ignore(signal_broken_pipe); }

void ignore_write_signals()
{
    ignore(signal_broken_pipe);
    ignore(signal_file_too_large);
}

void end_process(int status)
{
    for (;;) system_call(call::exit_group, status & 0xFF);
}

} // namespace conframe::detail::platform
