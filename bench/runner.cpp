// Runs each program and the floor program alternately, many times, by
// fork, exec and wait4, with standard input from a file and standard output
// to a file, and prints for each program the median of the paired ratios of
// wall time against the floor, its minor page faults, its system calls and
// its size. It reports; it never fails because a program is slow.
//
// Each run of a program on an example is paired with a run of the floor
// next to it, the floor first in one round and second in the next; the
// order of the pairs is shuffled from round to round, so that no program
// always follows the same one. The floor is given the program's own output
// as its input, so that both write the same bytes. Every binary is started
// through a hard link of the same length in one directory, so that the
// strings the kernel copies onto the new stack are the same size for all of
// them and exec walks the same path for each: a binary one directory deeper
// than the floor was a few thousand cycles slower to start for that alone.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct options {
    std::string floor;
    std::string examples;
    std::string work = "/tmp";
    int rounds = 201;
    int warmup = 10;
    int cpu = -1;
    bool count_calls = true;
    bool use_vfork = false;
    std::vector<std::pair<std::string, std::string>> programs; // label, path
};

struct run_result {
    double seconds = 0;
    long minor_faults = 0;
    int status = 0;
};

struct example {
    std::string input_path;
    std::string text;
};

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "runner: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run: the time from fork to the end of wait4, and the child's faults.
run_result run_once(const std::string& path, int input, const std::string& output_path,
                    bool use_vfork)
{
    static const int quiet = open("/dev/null", O_WRONLY);
    if (lseek(input, 0, SEEK_SET) != 0) fail("rewinding the input");
    int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0) fail("opening " + output_path);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    run_result result;
    double start = now();
    pid_t child = use_vfork ? vfork() : fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        dup2(input, 0);
        dup2(output, 1);
        dup2(quiet, 2);
        execve(path.c_str(), argv, environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) fail("wait4");
    result.seconds = now() - start;
    close(output);
    result.minor_faults = usage.ru_minflt;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The system calls of one run, as strace -f -c counts them, execve included.
// strace -c leaves out an exit_group, which never returns to be timed; a
// process that ended by exiting made one, so it is added.
std::optional<long> count_system_calls(const std::string& path, int input, const std::string& work)
{
    std::string report = work + "/strace.txt";
    std::string output_path = work + "/strace.out";
    if (lseek(input, 0, SEEK_SET) != 0) fail("rewinding the input");
    int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0) fail("opening " + output_path);
    const char* argv[] = {"strace", "-f", "-c", "-o", report.c_str(), "--", path.c_str(), nullptr};
    pid_t child = fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        dup2(input, 0);
        dup2(output, 1);
        execvp("strace", const_cast<char**>(argv));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(output);
    std::ifstream in(report);
    std::string line;
    std::optional<long> total;
    bool exit_counted = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (w.back() == "exit_group" || w.back() == "exit") exit_counted = true;
        if (w.size() >= 5 && w.back() == "total") total = std::atol(w[3].c_str());
    }
    if (total && !exit_counted && WIFEXITED(status)) ++*total;
    return total;
}

std::string unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x':
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default: out += c; break;
        }
    }
    return out;
}

// Lines of "program<TAB>input", the input with \n, \r, \t and \xHH escapes;
// # starts a comment.
std::map<std::string, std::vector<example>> read_examples(const options& o)
{
    std::ifstream in(o.examples);
    if (!in) fail("reading " + o.examples);
    std::map<std::string, std::vector<example>> table;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        std::string name = line.substr(0, tab);
        std::string text = tab == std::string::npos ? "" : unescape(line.substr(tab + 1));
        std::string path = o.work + "/input" + std::to_string(n++);
        std::ofstream(path, std::ios::binary) << text;
        table[name].push_back({path, text});
    }
    return table;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string base_name(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

long file_size(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

options parse(int argc, char** argv)
{
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "runner: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--floor") o.floor = value();
        else if (a == "--examples") o.examples = value();
        else if (a == "--work") o.work = value();
        else if (a == "--rounds") o.rounds = std::atoi(value().c_str());
        else if (a == "--warmup") o.warmup = std::atoi(value().c_str());
        else if (a == "--cpu") o.cpu = std::atoi(value().c_str());
        else if (a == "--no-strace") o.count_calls = false;
        else if (a == "--vfork") o.use_vfork = true;
        else {
            auto eq = a.find('=');
            if (eq == std::string::npos) o.programs.emplace_back(base_name(a), a);
            else o.programs.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        }
    }
    if (o.floor.empty() || o.examples.empty() || o.programs.empty() || o.rounds < 1) {
        std::fprintf(stderr,
                     "usage: runner --floor PATH --examples FILE [--work DIR] [--rounds N]\n"
                     "              [--warmup N] [--cpu K] [--vfork] [--no-strace] [LABEL=]PROGRAM...\n");
        std::exit(2);
    }
    return o;
}

struct measured {
    std::string label;
    std::string path;
    std::string link;
    std::vector<int> inputs;                 // one per example
    std::vector<int> floor_inputs;           // the program's output on each
    std::vector<double> ratios;              // one per run
    std::vector<double> seconds;
    std::vector<std::vector<double>> faults; // per example
    std::optional<long> calls;
    bool failed = false;
};

// A link of fixed length to each binary, in the work directory: a hard
// link where the file system allows one (the same file, so the same pages
// in memory), else a symbolic link, which exec follows down the binary's
// own path.
std::string link_to(const options& o, const std::string& path, int n)
{
    std::string number = std::to_string(1000 + n).substr(1);
    std::string link = o.work + "/bin/" + number;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) fail("finding " + path);
    unlink(link.c_str());
    if (::link(real, link.c_str()) != 0) {
        std::fprintf(stderr, "runner: no hard link to %s (%s); a symbolic link instead\n", real,
                     std::strerror(errno));
        if (symlink(real, link.c_str()) != 0) fail("linking " + link);
    }
    std::free(real);
    return link;
}

int open_input(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) fail("opening " + path);
    return fd;
}

// Runs the program once, unmeasured, and keeps what it wrote as the input
// of its floor runs.
int floor_input_for(const std::string& link, int input, const std::string& work, int n, bool use_vfork)
{
    std::string path = work + "/floor-input" + std::to_string(n);
    run_once(link, input, path, use_vfork);
    return open_input(path);
}

} // namespace

int main(int argc, char** argv)
{
    options o = parse(argc, argv);
    if (o.cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(o.cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) fail("pinning to a processor");
    }
    auto examples = read_examples(o);
    std::string output_path = o.work + "/output";
    mkdir((o.work + "/bin").c_str(), 0755);
    std::string floor = link_to(o, o.floor, 0);

    std::vector<measured> table;
    std::vector<std::pair<std::size_t, std::size_t>> order; // program, example
    int inputs_made = 0;
    for (auto& [label, path] : o.programs) {
        measured m;
        m.label = label;
        m.path = path;
        m.link = link_to(o, path, static_cast<int>(table.size()) + 1);
        for (auto& e : examples[base_name(path)]) m.inputs.push_back(open_input(e.input_path));
        if (m.inputs.empty()) m.inputs.push_back(open_input("/dev/null"));
        for (int input : m.inputs) {
            m.floor_inputs.push_back(floor_input_for(m.link, input, o.work, inputs_made++, o.use_vfork));
            order.emplace_back(table.size(), m.floor_inputs.size() - 1);
        }
        m.faults.resize(m.inputs.size());
        table.push_back(m);
    }

    std::vector<double> floor_seconds, floor_faults;
    std::mt19937 shuffler(20261230);
    for (int round = -o.warmup; round < o.rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (auto [p, e] : order) {
            measured& m = table[p];
            run_result program, base;
            if (round % 2 == 0) {
                base = run_once(floor, m.floor_inputs[e], output_path, o.use_vfork);
                program = run_once(m.link, m.inputs[e], output_path, o.use_vfork);
            } else {
                program = run_once(m.link, m.inputs[e], output_path, o.use_vfork);
                base = run_once(floor, m.floor_inputs[e], output_path, o.use_vfork);
            }
            if (round < 0) continue;
            m.ratios.push_back(program.seconds / base.seconds);
            m.seconds.push_back(program.seconds);
            m.faults[e].push_back(static_cast<double>(program.minor_faults));
            floor_seconds.push_back(base.seconds);
            floor_faults.push_back(static_cast<double>(base.minor_faults));
            if (program.status != 0) m.failed = true;
        }
    }

    bool strace = o.count_calls && on_path("strace");
    std::optional<long> floor_calls;
    if (strace) {
        floor_calls = count_system_calls(floor, table[0].floor_inputs[0], o.work);
        for (auto& m : table) {
            for (int input : m.inputs) {
                auto n = count_system_calls(m.link, input, o.work);
                if (n && (!m.calls || *n > *m.calls)) m.calls = n;
            }
        }
    }

    auto calls_text = [&](const std::optional<long>& n) {
        return n ? std::to_string(*n) : std::string(strace ? "?" : "-");
    };
    std::printf("%d rounds by %s; system calls %s\n\n", o.rounds, o.use_vfork ? "vfork" : "fork",
                strace ? "by strace -f -c, execve and exit_group included" : "not counted (no strace)");
    std::printf("| Program | Time / floor | Time (us) | Minor faults | System calls | Size (bytes) |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    std::printf("| floor | 1.000 | %.0f | %.0f | %s | %ld |\n", median(floor_seconds) * 1e6,
                median(floor_faults), calls_text(floor_calls).c_str(), file_size(o.floor));
    for (auto& m : table) {
        double faults = 0;
        for (auto& f : m.faults) faults = std::max(faults, median(f));
        std::printf("| %s%s | %.3f | %.0f | %.0f | %s | %ld |\n", m.label.c_str(),
                    m.failed ? " (exit status not 0)" : "", median(m.ratios), median(m.seconds) * 1e6,
                    faults, calls_text(m.calls).c_str(), file_size(m.path));
    }
    return 0;
}
