// Standard output a non-blocking Unix-domain stream socket whose buffer is
// full, so that the program waits for room; the peer then shuts down its
// reading side, which no poll event tells. The program must learn it from a
// write, and end with the status of lost output, not wait for ever.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "held_run.h"
#include "programs.h"

namespace conframe::surroundings {
namespace {

using namespace std::chrono_literals;

struct Stream {
  int program_end = -1;
  int peer = -1;
  ~Stream() {
    if (program_end >= 0) ::close(program_end);
    if (peer >= 0) ::close(peer);
  }
};

// A socket pair whose program end is non-blocking and has no room left.
void open_full(Stream& s) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  s.program_end = fds[0];
  s.peer = fds[1];
  ASSERT_EQ(::fcntl(s.program_end, F_SETFL, O_NONBLOCK), 0);
  const std::vector<char> chunk(4096, 'x');
  while (::send(s.program_end, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
  }
  ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  // A single byte may still fit where a page did not.
  while (::send(s.program_end, chunk.data(), 1, MSG_NOSIGNAL) > 0) {
  }
}

TEST(StalledReader, APeerThatShutsDownReadingEndsTheWaitWithStatusTwo) {
  std::vector<Stream> streams(std::size(programs));
  std::vector<HeldRun> runs;
  runs.reserve(std::size(programs));
  for (size_t i = 0; i < std::size(programs); ++i) {
    open_full(streams[i]);
    if (::testing::Test::HasFatalFailure()) return;
    runs.push_back(HeldRun::in(programs[i].name, {.out = streams[i].program_end}));
    runs.back().feed(programs[i].input);
    runs.back().close_input();
  }
  // Long enough for every program to be waiting for room.
  std::this_thread::sleep_for(300ms);
  for (Stream& s : streams) ASSERT_EQ(::shutdown(s.peer, SHUT_RD), 0);
  for (size_t i = 0; i < std::size(programs); ++i) {
    SCOPED_TRACE(programs[i].name);
    const Ended e = runs[i].finish(5s);
    EXPECT_FALSE(e.timed_out);
    EXPECT_EQ(e.signal, 0);
    EXPECT_EQ(e.exit_status, 2);
    EXPECT_EQ(e.err, "");
  }
}

}  // namespace
}  // namespace conframe::surroundings
