#include "stream/input.h"

#include "platform/platform.h"
#include "process/memory.h"

#include <cstddef>
#ifdef CONFRAME_EXPLAIN
#include "explain/record.h"
#endif

namespace conframe::detail::input {

namespace {

constexpr std::size_t buffer_size = 512;
constexpr unsigned char carriage_return = 13;
constexpr unsigned char ctrl_z = 26;

struct stream {
    unsigned char buffer[buffer_size]{};
    std::size_t capacity = 0; // 0 until the first read; 1 when the heap had no room
    std::size_t pos = 0;
    std::size_t len = 0;
    // Kept all-zero at start, so that the stream needs no initialised data.
    bool has_pushed = false;
    unsigned char pushed = 0;
    bool ended = false;
};

constinit stream in;

bool refill()
{
    if (in.ended) return false;
    if (in.capacity == 0) in.capacity = memory::take(buffer_size) ? buffer_size : 1;
#ifdef CONFRAME_EXPLAIN
    explain::waiting_for_input();
#endif
    long got = platform::read_some(0, in.buffer, in.capacity);
    if (got <= 0) {
        in.ended = true;
        return false;
    }
    in.pos = 0;
    in.len = static_cast<std::size_t>(got);
    return true;
}

} // namespace

int get()
{
    if (in.has_pushed) {
        in.has_pushed = false;
        return in.pushed;
    }
    for (;;) {
        if (in.pos == in.len && !refill()) return end_of_input;
        unsigned char c = in.buffer[in.pos++];
        if (c == carriage_return) continue;
        if (c == ctrl_z) {
            in.ended = true;
            in.pos = in.len;
            return end_of_input;
        }
        return c;
    }
}

void unget(int c)
{
    in.has_pushed = c != end_of_input;
    in.pushed = static_cast<unsigned char>(c);
}

void reset()
{
    in.capacity = in.pos = in.len = 0;
    in.has_pushed = false;
    in.ended = false;
}

} // namespace conframe::detail::input
