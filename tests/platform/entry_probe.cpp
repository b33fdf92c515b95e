// A program on a platform layer with a stand-in for the frame: whatever
// start-up hand-over the layer's entry point calls writes the environment
// it was given, one text a line, through the layer, and ends through it.
// The contract test runs it with an environment of its choosing.
#include "platform/platform.h"

namespace platform = conframe::detail::platform;

namespace {

// Zero-filled data, as every program on the frame has: the Linux layer's
// entry touches its pages.
std::size_t lines_written;

std::size_t length(const char* text)
{
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

void write_line(const char* text, std::size_t n)
{
    platform::write_all(1, text, n);
    platform::write_all(1, "\n", 1);
    ++lines_written;
}

} // namespace

namespace conframe::detail::platform {

void start_with_list(char** environment)
{
    for (; *environment; ++environment) write_line(*environment, length(*environment));
    end_process(0);
}

void start_with_laid_out_list(char** environment)
{
    start_with_list(environment);
}

void start_with_block(const char* block)
{
    for (; *block; block += length(block) + 1) write_line(block, length(block));
    end_process(0);
}

void start_with_size(std::size_t, std::size_t)
{
    end_process(0);
}

} // namespace conframe::detail::platform
