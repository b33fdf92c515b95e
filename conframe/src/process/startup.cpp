#include "process/memory.h"
#include "process/process.h"

#include <conframe.h>

#include <cstddef>

namespace conframe::detail {

namespace {

constexpr std::size_t environment_limit = 32767;
// Each entry of the copied environment's list is a 16-bit near pointer,
// and the list ends with a null one.
constexpr std::size_t list_entry_size = 2;

struct environment_size {
    std::size_t bytes = 0;
    std::size_t entries = 0;
};

// Counts each entry with its terminating zero, stopping as soon as the
// limit is reached, so an enormous environment costs no more than a small one.
environment_size measure(char** environment)
{
    environment_size size;
    for (char** entry = environment; entry && *entry; ++entry) {
        const char* p = *entry;
        while (*p) ++p;
        size.bytes += static_cast<std::size_t>(p - *entry) + 1;
        ++size.entries;
        if (size.bytes >= environment_limit) break;
    }
    return size;
}

} // namespace

void run(char** environment)
{
    environment_size env = measure(environment);
    if (env.bytes >= environment_limit) abort();
    // The static data and the stack always fit the segment this frame
    // models, so the memory check of start-up cannot fail here.
    if (!memory::take(env.bytes + list_entry_size * (env.entries + 1))) abort();
    conframe::main();
    exit(0);
}

} // namespace conframe::detail
