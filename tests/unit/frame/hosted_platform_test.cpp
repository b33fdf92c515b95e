#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform = conframe::detail::platform;

TEST(HostedPlatform, AWriteToAFullNonBlockingPipeWaitsAndGoesOnWithTheRest)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    std::string sent(200000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char buf[1000];
        ssize_t n;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while ((n = read(fds[0], buf, sizeof buf)) > 0) received.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(platform::write_all(fds[1], sent.data(), sent.size()), sent.size());
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(received, sent);
}

TEST(HostedPlatform, APipeWithNoReaderIsAFailedWriteOnceSigpipeIsIgnored)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    platform::ignore_broken_pipe();
    EXPECT_EQ(platform::write_all(fds[1], "abc", 3), 0u);
    close(fds[1]);
    signal(SIGPIPE, SIG_DFL);
}

TEST(HostedPlatform, TellsADeviceFromAPipeFromAFile)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_EQ(platform::kind_of(fds[0]), platform::handle_kind::pipe_or_socket);
    close(fds[0]);
    close(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    EXPECT_EQ(platform::kind_of(null), platform::handle_kind::character_device);
    close(null);
    char name[] = "/tmp/conframe-kind-XXXXXX";
    int file = mkstemp(name);
    unlink(name);
    EXPECT_EQ(platform::kind_of(file), platform::handle_kind::other);
    close(file);
    EXPECT_EQ(platform::kind_of(-1), platform::handle_kind::other);
}
