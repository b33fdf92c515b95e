// The platform layer on the host's C library.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace conframe::detail::platform {

long read_some(int fd, void* buffer, std::size_t n)
{
    for (;;) {
        ssize_t got = ::read(fd, buffer, n);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

namespace {
// A handle that would block is waited on until it can take more.
bool wait_writable(int fd)
{
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
        int r = ::poll(&p, 1, -1);
        if (r > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0;
        if (r < 0 && errno != EINTR) return false;
    }
}
} // namespace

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
            if (!wait_writable(fd)) break;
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
    return handle_kind::other;
}

void ignore_broken_pipe()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

void end_process(int status)
{
    ::_exit(status & 0xFF);
}

} // namespace conframe::detail::platform
