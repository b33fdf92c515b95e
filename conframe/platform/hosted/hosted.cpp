// The platform layer on the host's C library.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace conframe::detail::platform {

namespace {

// A handle that has no data yet, or cannot take more, is waited on for a
// second at most; the read or the write is then tried again and tells what
// came. The bound is for output: a socket whose reader has shut down its
// reading side raises no event, and only a write shows that it is broken.
// False when the wait itself failed or the handle is in error.
bool wait_ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, 1000);
        if (r >= 0) return (p.revents & (POLLERR | POLLNVAL)) == 0;
        if (errno != EINTR) return false;
    }
}

[[gnu::noinline]] void ignore(int signal)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(signal, &ignore, nullptr);
}

} // namespace

long read_some(int fd, void* buffer, std::size_t n)
{
    for (;;) {
        ssize_t got = ::read(fd, buffer, n);
        if (got >= 0) return static_cast<long>(got);
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_ready(fd, POLLIN)) continue;
        if (errno != EINTR) return -1;
    }
}

std::size_t write_all(int fd, const void* buffer, std::size_t n)
{
    const char* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, p + done, n - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_ready(fd, POLLOUT)) break;
        } else {
            break;
        }
    }
    return done;
}

handle_kind kind_of(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return handle_kind::other;
    if (S_ISCHR(st.st_mode)) return handle_kind::character_device;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return handle_kind::pipe_or_socket;
    if (S_ISREG(st.st_mode)) ignore(SIGXFSZ);
    return handle_kind::other;
}

void ignore_broken_pipe() { ignore(SIGPIPE); }

void ignore_write_signals()
{
    ignore(SIGPIPE);
    ignore(SIGXFSZ);
}

void end_process(int status) { ::_exit(status & 0xFF); }

} // namespace conframe::detail::platform
