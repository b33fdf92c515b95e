#include "program_harness.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace conframe::harness {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// One owned descriptor, always at 3 or above and close-on-exec, so that
// setting up the child's 0, 1 and 2 can never overwrite one still needed.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {
    if (fd_ >= 0 && fd_ < 3) {
      int high = ::fcntl(fd_, F_DUPFD_CLOEXEC, 3);
      ::close(fd_);
      fd_ = high;
    }
    if (fd_ < 0) fail("descriptor");
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

Pipe make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
  return {Fd(fds[0]), Fd(fds[1])};
}

Fd open_fd(const char* path, int flags) {
  int fd = ::open(path, flags | O_CLOEXEC);
  if (fd < 0) fail(path);
  return Fd(fd);
}

void set_nonblocking(int fd) {
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("writing the input");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// A pipe already holding all the bytes, its write end closed: the reader sees
// them and then the end. Filling it before the child starts keeps this
// process from ever writing into a pipe whose reader is gone.
Fd pipe_holding(std::string_view bytes) {
  Pipe p = make_pipe();
  if (bytes.size() > 65536 &&
      ::fcntl(p.write.get(), F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0) {
    fail("growing the input pipe");
  }
  set_nonblocking(p.write.get());
  write_all(p.write.get(), bytes);
  return std::move(p.read);
}

// An unnamed regular file: created, unlinked at once, only the descriptor left.
Fd anonymous_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/program-harness-XXXXXX";
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) fail("mkostemp");
  ::unlink(name.c_str());
  return Fd(fd);
}

Fd file_holding(std::string_view bytes) {
  Fd f = anonymous_file();
  write_all(f.get(), bytes);
  if (::lseek(f.get(), 0, SEEK_SET) != 0) fail("lseek");
  return f;
}

std::string read_back(int fd) {
  std::string bytes;
  char chunk[65536];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("reading the output file");
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(n));
    at += n;
  }
}

struct Terminal {
  Fd master;
  Fd slave;
};

// Raw mode on the slave, so that the bytes the program writes reach the
// master exactly as written: no line feed turned into carriage return and
// line feed by the terminal itself.
Terminal open_raw_terminal() {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) fail("posix_openpt");
  Terminal t{Fd(master), Fd()};
  char name[128];
  if (::grantpt(t.master.get()) != 0 || ::unlockpt(t.master.get()) != 0 ||
      ::ptsname_r(t.master.get(), name, sizeof name) != 0) {
    fail("pseudo-terminal");
  }
  t.slave = open_fd(name, O_RDWR | O_NOCTTY);
  termios mode{};
  if (::tcgetattr(t.slave.get(), &mode) != 0) fail("tcgetattr");
  ::cfmakeraw(&mode);
  if (::tcsetattr(t.slave.get(), TCSANOW, &mode) != 0) fail("tcsetattr");
  return t;
}

// Everything the child gets and everything this process reads afterwards.
struct Wiring {
  Fd in, out, err;      // the child's 0, 1 and 2; none means closed
  bool out_on_terminal = false;  // 1 is the terminal slave held in `err`
  Fd out_reader, err_reader, terminal_master, out_file;

  int child_out() const { return out_on_terminal ? err.get() : out.get(); }
  void close_child_side() {
    in.reset();
    out.reset();
    err.reset();
  }
};

Fd input_for(Mode mode, Input input, std::string_view bytes) {
  switch (input) {
    case Input::as_mode: return mode == Mode::file ? file_holding(bytes) : pipe_holding(bytes);
    case Input::closed: return Fd();
    case Input::directory: return open_fd("/", O_RDONLY | O_DIRECTORY);
    case Input::dev_null: return open_fd("/dev/null", O_RDONLY);
  }
  throw std::logic_error("unknown input");
}

void wire_mode(Mode mode, Wiring& w) {
  if (mode == Mode::terminal) {
    Terminal t = open_raw_terminal();
    w.terminal_master = std::move(t.master);
    w.err = std::move(t.slave);
    w.out_on_terminal = true;
    return;
  }
  Pipe err = make_pipe();
  w.err = std::move(err.write);
  w.err_reader = std::move(err.read);
  if (mode == Mode::file) {
    w.out_file = anonymous_file();
    w.out = Fd(::fcntl(w.out_file.get(), F_DUPFD_CLOEXEC, 3));
  } else {
    Pipe out = make_pipe();
    w.out = std::move(out.write);
    w.out_reader = std::move(out.read);
  }
}

void rewire_output(Output output, Wiring& w) {
  if (output == Output::as_mode) return;
  w.out_on_terminal = false;
  w.out.reset();
  w.out_reader.reset();
  w.out_file.reset();
  switch (output) {
    case Output::as_mode:
    case Output::closed: return;
    case Output::dev_full: w.out = open_fd("/dev/full", O_WRONLY); return;
    case Output::broken_pipe: w.out = std::move(make_pipe().write); return;
    case Output::nonblocking_pipe: {
      Pipe p = make_pipe();
      set_nonblocking(p.write.get());
      w.out = std::move(p.write);
      w.out_reader = std::move(p.read);
      return;
    }
  }
}

std::string find_executable(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    size_t colon = std::min(dirs.find(':'), dirs.size());
    std::string candidate = std::string(dirs.substr(0, colon)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    dirs.remove_prefix(std::min(colon + 1, dirs.size()));
  }
  return name;
}

// A list of strings as execve wants it; the strings must outlive it.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> list;
  list.reserve(strings.size() + 1);
  for (std::string& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

// Runs in the child between fork and execve: async-signal-safe calls only.
[[noreturn]] void become_program(const Wiring& w, int report_fd, const char* path,
                                 char* const argv[], char* const envp[]) {
  ::setsid();
  if (w.terminal_master.get() >= 0) ::ioctl(w.err.get(), TIOCSCTTY, 0);
  const int sources[3] = {w.in.get(), w.child_out(), w.err.get()};
  for (int target = 0; target < 3; ++target) {
    if (sources[target] < 0) {
      ::close(target);
    } else {
      ::dup2(sources[target], target);
    }
  }
  // Dispositions set to ignore survive execve; the program must meet a
  // reader-less pipe, a hang-up or an interrupt as a fresh process would.
  struct sigaction fresh {};
  fresh.sa_handler = SIG_DFL;
  for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGTTIN, SIGTTOU,
                  SIGTSTP, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM}) {
    ::sigaction(sig, &fresh, nullptr);
  }
  // Nothing of this process beyond 0, 1 and 2 reaches the program.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(path, argv, envp);
  int error = errno;
  [[maybe_unused]] ssize_t ignored = ::write(report_fd, &error, sizeof error);
  ::_exit(127);
}

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

class Child {
 public:
  Child(pid_t pid, std::chrono::milliseconds timeout)
      : pid_(pid), deadline_(Clock::now() + timeout) {}

  int remaining() const { return remaining_ms(deadline_); }

  // Ends the child and everything it started; a short grace lets the
  // streams drain of what was written before.
  void kill() {
    if (killed_) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    killed_ = true;
    deadline_ = Clock::now() + std::chrono::seconds(2);
  }
  bool killed() const { return killed_; }

  int wait() {
    int status = 0;
    for (;;) {
      pid_t r = ::waitpid(pid_, &status, killed_ ? 0 : WNOHANG);
      if (r == pid_) return status;
      if (r < 0 && errno != EINTR) fail("waitpid");
      if (r == 0) {
        if (remaining() == 0) {
          kill();
        } else {
          ::poll(nullptr, 0, 1);
        }
      }
    }
  }

 private:
  pid_t pid_;
  Clock::time_point deadline_;
  bool killed_ = false;
};

// Reads every stream to its end: a pipe's end of file, or the terminal
// master's error once no slave is left open.
void drain(std::vector<std::pair<int, std::string*>> streams, Child& child) {
  char chunk[65536];
  while (!streams.empty()) {
    std::vector<pollfd> polled;
    for (const auto& s : streams) polled.push_back({s.first, POLLIN, 0});
    int wait = child.remaining();
    if (wait == 0) {
      if (child.killed()) return;
      child.kill();
      continue;
    }
    int ready = ::poll(polled.data(), polled.size(), wait);
    if (ready < 0 && errno != EINTR) fail("poll");
    for (size_t i = polled.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      ssize_t n = ::read(polled[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        streams[i].second->append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        streams.erase(streams.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

// The child reports a failed execve through a close-on-exec pipe; a
// successful one closes the pipe with nothing written.
void expect_started(int report_fd, Child& child, const std::string& path) {
  int error = 0;
  ssize_t n;
  do {
    n = ::read(report_fd, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(sizeof error)) {
    child.wait();
    errno = error;
    fail("starting " + path);
  }
}

}  // namespace

Outcome run(const std::string& program, std::string_view input, Mode mode,
            const std::vector<std::string>& args, const std::vector<std::string>& env,
            const Options& options) {
  std::vector<std::string> command = options.launcher;
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  const std::string path = find_executable(command.front());
  std::vector<std::string> environment = env;
  std::vector<char*> argv = pointers_to(command);
  std::vector<char*> envp = pointers_to(environment);

  Wiring w;
  w.in = input_for(mode, options.input, input);
  wire_mode(mode, w);
  rewire_output(options.output, w);
  Pipe report = make_pipe();

  pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) become_program(w, report.write.get(), path.c_str(), argv.data(), envp.data());

  w.close_child_side();
  report.write.reset();
  Child child(pid, options.timeout);
  expect_started(report.read.get(), child, path);

  Outcome outcome;
  std::vector<std::pair<int, std::string*>> streams;
  if (w.out_reader.get() >= 0) streams.emplace_back(w.out_reader.get(), &outcome.out);
  if (w.err_reader.get() >= 0) streams.emplace_back(w.err_reader.get(), &outcome.err);
  if (w.terminal_master.get() >= 0) streams.emplace_back(w.terminal_master.get(), &outcome.out);
  drain(std::move(streams), child);

  int status = child.wait();
  outcome.timed_out = child.killed();
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  if (w.out_file.get() >= 0) outcome.out = read_back(w.out_file.get());
  return outcome;
}

std::string program_path(std::string_view name, std::string_view built_dir) {
  const char* dir = std::getenv("CONFRAME_PROGRAM_DIR");
  std::string base = dir && *dir ? std::string(dir) : std::string(built_dir);
  const char* suffix = std::getenv("CONFRAME_PROGRAM_SUFFIX");
  return base + "/" + std::string(name) + (suffix ? suffix : "");
}

std::vector<std::string> emulator_launcher() {
  std::vector<std::string> words;
  const char* text = std::getenv("CONFRAME_EMULATOR");
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    size_t end = std::min(rest.find_first_of(" \t"), rest.size());
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return words;
}

std::string_view to_string(Mode mode) {
  switch (mode) {
    case Mode::pipe: return "pipe";
    case Mode::file: return "file";
    case Mode::terminal: return "terminal";
  }
  return "unknown";
}

std::ostream& operator<<(std::ostream& os, Mode mode) { return os << to_string(mode); }

}  // namespace conframe::harness
