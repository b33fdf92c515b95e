// What every platform layer promises the frame (platform/platform.h),
// checked against real pipes, sockets, devices and files in a hosted
// process. The same tests are linked once against each layer's own
// archive, so the code checked is the code the programs run.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform = conframe::detail::platform;

namespace {

struct pipe_ends {
    int read = -1;
    int write = -1;
    pipe_ends()
    {
        int fds[2];
        if (::pipe(fds) == 0) read = fds[0], write = fds[1];
    }
    ~pipe_ends()
    {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
};

// The thread's own processor time, to tell a wait from a loop that spins.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool ignored(int signal)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

std::string letters(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

} // namespace

TEST(PlatformReads, AReadReturnsWhatIsThereAndZeroAtTheEnd)
{
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    ASSERT_EQ(::write(p.write, "12\n", 3), 3);
    char buf[16];
    EXPECT_EQ(platform::read_some(p.read, buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "12\n");
    ::close(p.write);
    p.write = -1;
    EXPECT_EQ(platform::read_some(p.read, buf, sizeof buf), 0);
}

void on_alarm(int) {}

TEST(PlatformReads, AReadThatASignalInterruptsGoesOn)
{
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    struct sigaction interrupting {};
    interrupting.sa_handler = on_alarm; // no SA_RESTART: the read sees EINTR
    sigaction(SIGALRM, &interrupting, nullptr);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(::write(p.write, "7\n", 2), 2);
    });
    ualarm(20000, 0);
    char buf[16];
    long got = platform::read_some(p.read, buf, sizeof buf);
    writer.join();
    signal(SIGALRM, SIG_DFL);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(buf[0], '7');
}

TEST(PlatformReads, AnEmptyNonBlockingHandleIsWaitedOnWithoutSpinning)
{
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    fcntl(p.read, F_SETFL, O_NONBLOCK);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(::write(p.write, "7\n", 2), 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(p.write);
        p.write = -1;
    });
    char buf[16];
    const double before = thread_seconds();
    const long got = platform::read_some(p.read, buf, sizeof buf);
    const double spent = thread_seconds() - before;
    EXPECT_EQ(got, 2);
    EXPECT_EQ(buf[0], '7');
    EXPECT_LT(spent, 0.05) << "a wait, not a loop";
    EXPECT_EQ(platform::read_some(p.read, buf, sizeof buf), 0) << "the writer's leaving is the end";
    writer.join();
}

TEST(PlatformReads, AReadOfAHandleThatIsNotOpenFails)
{
    char buf[1];
    EXPECT_LT(platform::read_some(-1, buf, 1), 0);
}

TEST(PlatformWrites, AFullNonBlockingPipeIsWaitedOnAndTakesEverythingInOrder)
{
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    fcntl(p.write, F_SETFL, O_NONBLOCK);
    fcntl(p.write, F_SETPIPE_SZ, 4096);
    const std::string sent = letters(200000);
    std::string received;
    std::thread reader([&] {
        char buf[1000];
        ssize_t n;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while ((n = ::read(p.read, buf, sizeof buf)) > 0) received.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(platform::write_all(p.write, sent.data(), sent.size()), sent.size());
    ::close(p.write);
    p.write = -1;
    reader.join();
    EXPECT_EQ(received, sent);
}

TEST(PlatformWrites, APipeWithoutAReaderTakesNothingOnceSigpipeIsIgnored)
{
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    ::close(p.read);
    p.read = -1;
    platform::ignore_broken_pipe();
    EXPECT_EQ(platform::write_all(p.write, "abc", 3), 0u);
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    EXPECT_TRUE(ignored(SIGXFSZ)) << "for a stop's message on a file at the size limit";
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
}

TEST(PlatformWrites, AFullSocketWhosePeerStopsReadingEndsTheWait)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (send(fds[0], chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
    }
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shutdown(fds[1], SHUT_RD);
    });
    platform::ignore_broken_pipe();
    EXPECT_EQ(platform::write_all(fds[0], chunk.data(), chunk.size()), 0u);
    peer.join();
    ::close(fds[0]);
    ::close(fds[1]);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
}

TEST(PlatformWrites, AWriteThatFailsReportsNothingTaken)
{
    int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(platform::write_all(full, "abc", 3), 0u);
    ::close(full);
    EXPECT_EQ(platform::write_all(-1, "abc", 3), 0u);
}

TEST(PlatformDevices, TellsADeviceFromAPipeOrSocketFromAFile)
{
    {
        pipe_ends p;
        ASSERT_GE(p.read, 0);
        EXPECT_EQ(platform::kind_of(p.read), platform::handle_kind::pipe_or_socket);
        EXPECT_EQ(platform::kind_of(p.write), platform::handle_kind::pipe_or_socket);
        EXPECT_FALSE(ignored(SIGXFSZ)) << "telling a pipe leaves the file-size signal as it was";
    }
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(platform::kind_of(fds[0]), platform::handle_kind::pipe_or_socket);
    ::close(fds[0]);
    ::close(fds[1]);
    int null = ::open("/dev/null", O_WRONLY);
    EXPECT_EQ(platform::kind_of(null), platform::handle_kind::character_device);
    ::close(null);
    char name[] = "/tmp/conframe-kind-XXXXXX";
    int file = mkstemp(name);
    ::unlink(name);
    EXPECT_EQ(platform::kind_of(file), platform::handle_kind::other);
    EXPECT_TRUE(ignored(SIGXFSZ)) << "telling a regular file ignores the file-size signal";
    signal(SIGXFSZ, SIG_DFL);
    ::close(file);
    EXPECT_EQ(platform::kind_of(-1), platform::handle_kind::other);
}

TEST(PlatformEnd, TheEndKeepsTheLowEightBitsOfTheStatus)
{
    for (int status : {0, 1, 2, 3, 255, 256 + 7, 0x1234}) {
        pid_t child = fork();
        if (child == 0) platform::end_process(status);
        int how = 0;
        ASSERT_EQ(waitpid(child, &how, 0), child);
        EXPECT_TRUE(WIFEXITED(how)) << status;
        EXPECT_EQ(WEXITSTATUS(how), status & 0xFF) << status;
    }
}

// The words of $CONFRAME_EMULATOR, which runs a program built for another
// processor; none when it is unset.
std::vector<std::string> emulator_words()
{
    std::vector<std::string> words;
    const char* text = std::getenv("CONFRAME_EMULATOR");
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(PlatformEntry, TheEntryHandsTheEnvironmentToStartUp)
{
    std::vector<std::string> words = emulator_words();
    words.push_back(ENTRY_PROBE);
    words.push_back("an argument");
    std::vector<char*> arguments;
    for (auto& w : words) arguments.push_back(w.data());
    arguments.push_back(nullptr);
    char* const environment[] = {const_cast<char*>("PATH=/usr/bin"), const_cast<char*>("=C:=C:\\"),
                                 const_cast<char*>("EMPTY="), const_cast<char*>("X=1"), nullptr};
    pipe_ends p;
    ASSERT_GE(p.read, 0);
    pid_t child = fork();
    if (child == 0) {
        ::dup2(p.write, 1);
        ::execve(arguments[0], arguments.data(), environment);
        ::_exit(127);
    }
    ::close(p.write);
    p.write = -1;
    std::string written;
    char buf[256];
    for (ssize_t n; (n = ::read(p.read, buf, sizeof buf)) > 0;) written.append(buf, static_cast<std::size_t>(n));
    int how = 0;
    ASSERT_EQ(waitpid(child, &how, 0), child);
    EXPECT_TRUE(WIFEXITED(how) && WEXITSTATUS(how) == 0);
    // In the order the host laid them out (an emulator lays them out in
    // reverse), so compared as a set.
    std::vector<std::string> lines;
    std::istringstream in(written);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"=C:=C:\\", "EMPTY=", "PATH=/usr/bin", "X=1"}));
}
