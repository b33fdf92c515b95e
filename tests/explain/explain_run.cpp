#include "explain_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace conframe::explain_tests {

namespace {

// A file in the temporary folder, removed with its owner.
class temporary_file {
public:
  explicit temporary_file(std::string_view contents = {}) {
    char name[] = "/tmp/explain-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("no temporary file");
    path_ = name;
    if (!contents.empty() && write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
      throw std::runtime_error("temporary file not written");
    close(fd);
  }
  ~temporary_file() { unlink(path_.c_str()); }
  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;

  const std::string& path() const { return path_; }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

private:
  std::string path_;
};

std::string folder_named(const char* variable) {
  const char* dir = std::getenv(variable);
  if (!dir) throw std::runtime_error(std::string(variable) + " is not set");
  return dir;
}

std::string program_path(std::string_view program, const Surroundings& how) {
  if (how.fixture)
    return std::string(CONFRAME_EXPLAIN_FIXTURES) + (how.shipped ? "/shipped/" : "/explain/") + std::string(program);
  return folder_named("CONFRAME_EXPLAIN_DIR") + "/" + std::string(program);
}

// Runs the program with handle 3 as `trace_fd`, or the file `trace` when it is -1.
Explained run(std::string_view program, std::string_view input, int trace_fd, const Surroundings& how,
              std::string* own_file_after) {
  temporary_file in(input), out, err, trace(how.own_file);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
  if (trace_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, trace_fd, 3);
  else if (!how.own_file.empty())
    posix_spawn_file_actions_addopen(&actions, 3, trace.path().c_str(), O_RDWR, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 3, trace.path().c_str(), O_WRONLY | O_TRUNC, 0);
  const std::string path = program_path(program, how);
  char trace_argument[] = "--trace-fd=3";
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  if (how.trace_asked) argv.push_back(trace_argument);
  argv.push_back(nullptr);
  std::vector<std::string> environment = how.environment;
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + path);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);

  Explained e;
  e.out = out.contents();
  e.err = err.contents();
  e.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  if (own_file_after) *own_file_after = trace.contents();
  if (!how.own_file.empty()) return e;
  std::istringstream lines(trace.contents());
  for (std::string line; std::getline(lines, line);) e.events.push_back(json::parse(line));
  return e;
}

}  // namespace

Explained explain(std::string_view program, std::string_view input) { return run(program, input, -1, {}, nullptr); }

Explained run_in(std::string_view program, std::string_view input, const Surroundings& how,
                 std::string* own_file_after) {
  return run(program, input, -1, how, own_file_after);
}

std::string source_of(std::string_view program, bool fixture) {
  const std::string root = CONFRAME_SOURCE_DIR;
  const std::string path = fixture ? root + "/tests/explain/fixtures/" + std::string(program) + ".cpp"
                                   : root + "/" + std::string(program) + "/" + std::string(program) + ".cpp";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Explained explain_unread(std::string_view program, std::string_view input) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  close(ends[0]);
  Explained e = run(program, input, ends[1], {}, nullptr);
  close(ends[1]);
  return e;
}

std::vector<json> Explained::on_line(int line) const {
  std::vector<json> found;
  for (const json& event : events)
    if (event.at("line") == line) found.push_back(event);
  return found;
}

std::vector<json> Explained::with_op(std::string_view op) const {
  std::vector<json> found;
  for (const json& event : events)
    if (event.at("op") == op) found.push_back(event);
  return found;
}

std::uint64_t bits_of(const json& value) {
  const std::string hex = value.at("hex");
  // An extended value's last sixteen digits are its significand.
  const std::string digits = value.at("format") == "extended" ? hex.substr(hex.size() - 16) : hex.substr(2);
  return std::stoull(digits, nullptr, 16);
}

std::uint16_t top_of(const json& value) {
  const std::string hex = value.at("hex");
  return static_cast<std::uint16_t>(std::stoul(hex.substr(2, 4), nullptr, 16));
}

}  // namespace conframe::explain_tests
