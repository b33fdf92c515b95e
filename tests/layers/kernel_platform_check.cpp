// Checks the kernel layer's system calls in a hosted process, against real
// pipes, sockets, devices and files: a full non-blocking pipe is waited on,
// a read that a signal interrupts goes on, an empty non-blocking input is
// waited on, a full socket whose reader stopped reading ends the wait, a
// pipe without a reader fails once SIGPIPE is ignored, handles are told
// apart, and the end of the process keeps the low eight bits of the status.
// The layer's object is the one the programs link.
#include "platform/platform.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform = conframe::detail::platform;

namespace {

// Plain integers suffice because check is called from the main thread only, never from the helper
// threads.
int passed = 0, failed = 0;

void check(bool ok, const char* what)
{
    // The conditional yields the counter itself, not a copy, so the increment lands on whichever
    // was chosen.
    ++(ok ? passed : failed);
    if (!ok) std::printf("FAIL %s\n", what);
}

void a_full_nonblocking_pipe_is_waited_on()
{
    int fds[2];
    // A failed setup counts as one failed check and abandons this case; the others still run.
    if (pipe(fds) != 0) return check(false, "pipe");
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    // Asks for a pipe far smaller than the 200000 bytes to send, so the writer must find it full
    // many times.
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    std::string sent(200000, '\0');
    // The alphabet repeats every 26 bytes, and 1000, the reader's chunk, is no multiple of that,
    // so a lost or swapped chunk changes the text.
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char buf[1000];
        ssize_t n;
        // Gives write_all time to fill the pipe before anything is drained.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while ((n = read(fds[0], buf, sizeof buf)) > 0) received.append(buf, static_cast<std::size_t>(n));
    });
    check(platform::write_all(fds[1], sent.data(), sent.size()) == sent.size(),
          "write_all takes everything a slow reader drains from a full non-blocking pipe");
    // Must come before the join: the reader's loop ends only once the write end is closed.
    // `received` is compared after the join, when the thread no longer touches it.
    close(fds[1]);
    reader.join();
    close(fds[0]);
    check(received == sent, "the reader of a non-blocking pipe receives every byte in order");
}

// Does nothing, but has to exist: the default action of SIGALRM would end the process, and an
// ignored signal would not interrupt the read.
void on_alarm(int) {}

void an_interrupted_read_goes_on()
{
    int fds[2];
    if (pipe(fds) != 0) return check(false, "pipe");
    struct sigaction interrupting {};
    interrupting.sa_handler = on_alarm; // no SA_RESTART: the read sees EINTR
    sigaction(SIGALRM, &interrupting, nullptr);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        write(fds[1], "7\n", 2);
    });
    // One alarm after 20 ms, while the data comes only after 100 ms, so the signal arrives with
    // the read still blocked.
    ualarm(20000, 0);
    char buf[16];
    long got = platform::read_some(fds[0], buf, sizeof buf);
    writer.join();
    check(got == 2 && buf[0] == '7', "read_some goes on after a signal interrupts it");
    close(fds[0]);
    close(fds[1]);
    signal(SIGALRM, SIG_DFL);
}

// The thread's own processor time, to tell a wait from a loop that spins.
double thread_seconds()
{
    // This clock stands still while the thread sleeps in the kernel, so a proper wait adds almost
    // nothing.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void a_nonblocking_read_waits_for_data()
{
    int fds[2];
    if (pipe(fds) != 0) return check(false, "pipe");
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        write(fds[1], "7\n", 2);
        // Keeps the pipe empty but still open for a while, so the second read_some has to wait
        // again before it can report the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(fds[1]);
    });
    char buf[16];
    double before = thread_seconds();
    long got = platform::read_some(fds[0], buf, sizeof buf);
    double spent = thread_seconds() - before;
    check(got == 2 && buf[0] == '7', "read_some on an empty non-blocking pipe waits for the data");
    // The data takes 200 ms to come; a spinning loop would burn about 0.2 s of processor time,
    // four times the limit.
    check(spent < 0.05, "read_some waits for data without spinning");
    check(platform::read_some(fds[0], buf, sizeof buf) == 0, "a non-blocking pipe whose writer left reads as the end");
    writer.join();
    close(fds[0]);
}

void a_reader_that_stops_reading_ends_the_wait()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return check(false, "socketpair");
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string chunk(4096, 'x');
    // Fills the socket until a send would block. Nobody reads the other end, so it stays full.
    while (send(fds[0], chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
    }
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Delayed so that write_all is already waiting when the peer gives up reading; from then
        // on a write fails with EPIPE.
        shutdown(fds[1], SHUT_RD);
    });
    // Without this the failing write would raise SIGPIPE and end the whole check.
    platform::ignore_broken_pipe();
    check(platform::write_all(fds[0], chunk.data(), chunk.size()) == 0,
          "write_all on a full socket whose peer shut down reading fails instead of waiting for ever");
    peer.join();
    close(fds[0]);
    close(fds[1]);
    // Both signals go back to their defaults because they are shared by the whole process and
    // later cases start from them.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
}

void a_pipe_without_a_reader_fails()
{
    int fds[2];
    if (pipe(fds) != 0) return check(false, "pipe");
    close(fds[0]);
    platform::ignore_broken_pipe();
    check(platform::write_all(fds[1], "abc", 3) == 0, "a pipe without a reader takes nothing");
    struct sigaction now {};
    // With no new action given, sigaction only reports the current one.
    sigaction(SIGPIPE, nullptr, &now);
    check(now.sa_handler == SIG_IGN, "ignore_broken_pipe leaves SIGPIPE ignored");
    sigaction(SIGXFSZ, nullptr, &now);
    check(now.sa_handler == SIG_IGN, "ignore_broken_pipe leaves SIGXFSZ ignored, for a fault stop's message");
    close(fds[1]);
    signal(SIGPIPE, SIG_DFL);
    // handles_are_told_apart relies on this: it expects SIGXFSZ at its default after telling a
    // pipe.
    signal(SIGXFSZ, SIG_DFL);
}

void handles_are_told_apart()
{
    int fds[2];
    if (pipe(fds) != 0) return check(false, "pipe");
    check(platform::kind_of(fds[1]) == platform::handle_kind::pipe_or_socket, "a pipe");
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    check(now.sa_handler == SIG_DFL, "telling a pipe leaves SIGXFSZ as it was");
    close(fds[0]);
    close(fds[1]);
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return check(false, "socketpair");
    check(platform::kind_of(fds[0]) == platform::handle_kind::pipe_or_socket, "a socket");
    close(fds[0]);
    close(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    check(platform::kind_of(null) == platform::handle_kind::character_device, "/dev/null");
    close(null);
    // An array rather than a pointer to a literal, as mkstemp writes the final name into it. The
    // file is unlinked at once and lives on through its descriptor.
    char name[] = "/tmp/conframe-kind-XXXXXX";
    int file = mkstemp(name);
    unlink(name);
    check(platform::kind_of(file) == platform::handle_kind::other, "a regular file");
    sigaction(SIGXFSZ, nullptr, &now);
    // Telling handles apart has a side effect for regular files, where a write past the file size
    // limit would raise this signal.
    check(now.sa_handler == SIG_IGN, "telling a regular file leaves SIGXFSZ ignored");
    signal(SIGXFSZ, SIG_DFL);
    close(file);
    check(platform::kind_of(-1) == platform::handle_kind::other, "a handle that is not open");
    // `name` serves here merely as a writable byte.
    check(platform::read_some(-1, name, 1) < 0, "a read of a handle that is not open fails");
}

void the_end_keeps_the_low_eight_bits()
{
    // The last two do not fit in eight bits: 263 must come out as 7, and 0x1234 as 0x34, which is
    // 52.
    const int statuses[] = {0, 1, 2, 3, 255, 256 + 7, 0x1234};
    for (int status : statuses) {
        pid_t child = fork();
        // The child must end here; if the call returned, it would carry on with the loop and fork
        // children of its own.
        if (child == 0) platform::end_process(status);
        int how = 0;
        waitpid(child, &how, 0);
        check(WIFEXITED(how) && WEXITSTATUS(how) == (status & 0xFF), "end_process ends with the low eight bits");
    }
}

} // namespace

int main()
{
    a_full_nonblocking_pipe_is_waited_on();
    an_interrupted_read_goes_on();
    a_nonblocking_read_waits_for_data();
    a_reader_that_stops_reading_ends_the_wait();
    a_pipe_without_a_reader_fails();
    handles_are_told_apart();
    the_end_keeps_the_low_eight_bits();
    std::printf("kernel platform layer: %d passed, %d failed\n", passed, failed);
    // Not the count itself, since only its low eight bits would survive: 256 failures would look
    // like success.
    return failed ? 1 : 0;
}
