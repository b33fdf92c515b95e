#include "stream/output.h"

#include "platform/platform.h"
#include "process/memory.h"

#include <cstddef>

namespace conframe::detail::output {

namespace {

constexpr std::size_t buffer_size = 512;

enum class mode { undecided, device, buffered, unbuffered };

struct stream {
    mode how = mode::undecided;
    bool failed = false;
    std::size_t count = 0;
    char buffer[buffer_size]{};
    // The buffer with its line feeds expanded, as it is handed to the system.
    char expanded[2 * buffer_size]{};
};

constinit stream out;

void decide()
{
    switch (platform::kind_of(1)) {
    case platform::handle_kind::character_device: out.how = mode::device; return;
    case platform::handle_kind::pipe_or_socket: platform::ignore_broken_pipe(); break;
    case platform::handle_kind::other: break;
    }
    out.how = memory::take(buffer_size) ? mode::buffered : mode::unbuffered;
}

// The one place where a line feed becomes a carriage return and a line
// feed: puts the bytes that `c` stands for on a handle at `out` and
// returns their count.
std::size_t translate(char c, char* out)
{
    std::size_t n = 0;
    if (c == '\n') out[n++] = '\r';
    out[n++] = c;
    return n;
}

// Each byte goes out in a write of its own, the second whether or not the
// first was taken. One copy for both streams: the size budget.
[[gnu::noinline]] bool write_translated(int fd, char c)
{
    char bytes[2];
    const std::size_t n = translate(c, bytes);
    bool taken = true;
    for (std::size_t i = 0; i < n; ++i) taken = platform::write_all(fd, bytes + i, 1) == 1 && taken;
    return taken;
}

// Expands the line feeds and hands the whole text to the system at once;
// the buffer counts as empty afterwards whether or not all of it was taken.
void flush_buffer()
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < out.count; ++i) n += translate(out.buffer[i], out.expanded + n);
    out.count = 0;
    if (n != 0 && platform::write_all(1, out.expanded, n) != n) out.failed = true;
}

} // namespace

void put(char c)
{
    if (out.how == mode::undecided) decide();
    switch (out.how) {
    case mode::device: write_translated(1, c); return;
    case mode::unbuffered:
        if (!out.failed && !write_translated(1, c)) out.failed = true;
        return;
    case mode::buffered:
        if (out.count == buffer_size) {
            // A failed stream keeps what it holds and drops the rest.
            if (out.failed) return;
            flush_buffer();
        }
        out.buffer[out.count++] = c;
        return;
    case mode::undecided: return;
    }
}

void write_out()
{
    if (out.how == mode::buffered) flush_buffer();
}

bool failed() { return out.failed; }

void error_put(char c) { write_translated(2, c); }

void reset()
{
    out.how = mode::undecided;
    out.failed = false;
    out.count = 0;
}

const std::size_t expanded_capacity = sizeof stream::expanded;

#ifdef CONFRAME_EXPLAIN
std::string_view held_text() { return std::string_view(out.buffer, out.how == mode::buffered ? out.count : 0); }
#endif

} // namespace conframe::detail::output
