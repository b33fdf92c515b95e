// Output to a regular file under a file-size limit: the part beyond the
// limit is lost as on a full disk, never a death by a signal. The file
// holds what fitted; a normal end then has status 2, a fault stop keeps 1.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "held_run.h"
#include "programs.h"

namespace conframe::surroundings {
namespace {

using namespace std::chrono_literals;

// An unnamed regular file that the program writes and the test reads back.
class ScratchFile {
 public:
  ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/file-size-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(name.c_str());
  }
  ~ScratchFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  std::string contents() const {
    std::string all;
    char chunk[4096];
    for (off_t at = 0;;) {
      ssize_t n = ::pread(fd_, chunk, sizeof chunk, at);
      if (n <= 0) return all;
      all.append(chunk, static_cast<size_t>(n));
      at += n;
    }
  }

 private:
  int fd_ = -1;
};

Ended run_limited(std::string_view name, std::string_view input, rlim_t limit, Surroundings s) {
  s.limits.push_back({RLIMIT_FSIZE, limit});
  HeldRun run = HeldRun::in(name, s);
  run.feed(input);
  run.close_input();
  return run.finish(10s);
}

// What fits of the usual output, and the status that says whether all of it did.
TEST(FileSizeLimit, OutputBeyondTheLimitIsLostWithStatusTwo) {
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const harness::Outcome usual = run(p.name, p.input, {}, harness::Mode::file);
    expect_ordinary_end(usual);
    const rlim_t whole = usual.out.size();
    for (rlim_t limit : {rlim_t{0}, rlim_t{5}, whole - 1, whole, whole + 4096}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      ScratchFile out;
      ASSERT_GE(out.fd(), 0);
      const Ended e = run_limited(p.name, p.input, limit, {.out = out.fd()});
      EXPECT_FALSE(e.timed_out);
      EXPECT_EQ(e.signal, 0);
      EXPECT_EQ(e.exit_status, limit < whole ? 2 : 0);
      EXPECT_EQ(out.contents(), usual.out.substr(0, limit));
      EXPECT_EQ(e.err, "");
    }
  }
}

// A fault stop whose message goes to a limited file keeps its own status.
TEST(FileSizeLimit, AFaultStopKeepsItsStatusWithStandardErrorInAFile) {
  const std::string_view faulting = "1e308,1e308,1e308\n";
  const harness::Outcome usual = run("quadroot", faulting);
  ASSERT_EQ(usual.exit_status, 1);
  ASSERT_NE(usual.err, "");
  for (rlim_t limit : {rlim_t{0}, rlim_t{5}}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    for (bool output_too : {false, true}) {
      SCOPED_TRACE(output_too ? "stdout and stderr the same file" : "stderr a file");
      ScratchFile err;
      ASSERT_GE(err.fd(), 0);
      Surroundings s{.err = err.fd()};
      if (output_too) s.out = err.fd();
      const Ended e = run_limited("quadroot", faulting, limit, s);
      EXPECT_FALSE(e.timed_out);
      EXPECT_EQ(e.signal, 0);
      EXPECT_EQ(e.exit_status, 1);
      EXPECT_EQ(err.contents(), (usual.out + usual.err).substr(0, limit));
    }
  }
}

}  // namespace
}  // namespace conframe::surroundings
