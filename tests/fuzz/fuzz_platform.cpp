#include "fuzz_platform.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "process/memory.h"
#include "stream/input.h"
#include "stream/output.h"

namespace fuzz {

namespace {
host the_host;
std::jmp_buf* landing = nullptr;
int ended_status = -1;
} // namespace

host& current()
{
    return the_host;
}

host& fresh(std::string input, std::size_t read_size)
{
    the_host = host{};
    the_host.input = std::move(input);
    the_host.read_size = std::max<std::size_t>(read_size, 1);
    conframe::detail::input::reset();
    conframe::detail::output::reset();
    conframe::detail::memory::release_all();
    return the_host;
}

int ends_with(const std::function<void()>& body)
{
    std::jmp_buf here;
    std::jmp_buf* outer = landing;
    landing = &here;
    int status = -1;
    if (setjmp(here) == 0) {
        body();
    } else {
        status = ended_status;
    }
    landing = outer;
    return status;
}

} // namespace fuzz

namespace conframe::detail::platform {

long read_some(int fd, void* buffer, std::size_t n)
{
    auto& h = fuzz::the_host;
    if (fd != 0) return -1;
    std::size_t count = std::min({n, h.read_size, h.input.size() - h.input_pos});
    std::memcpy(buffer, h.input.data() + h.input_pos, count);
    h.input_pos += count;
    return static_cast<long>(count);
}

std::size_t write_all(int fd, const void* buffer, std::size_t n)
{
    if (fd >= 0 && fd <= 2) fuzz::the_host.written[fd].append(static_cast<const char*>(buffer), n);
    return n;
}

// A file: standard output collects in its buffer until written out.
handle_kind kind_of(int)
{
    return handle_kind::other;
}

void ignore_broken_pipe() {}

void end_process(int status)
{
    fuzz::ended_status = status & 0xFF;
    std::longjmp(*fuzz::landing, 1);
}

} // namespace conframe::detail::platform
