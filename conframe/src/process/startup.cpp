#include "process/memory.h"
#include "process/process.h"

#include <conframe.h>

#include <cstddef>
#include <cstdint>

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

// The length of a text, a machine word at a time, since nearly every
// instruction of a start-up goes on measuring the environment. Each word is
// read at an address it is aligned to, so a read past the terminating zero
// stays on the text's own page; that read is why the address sanitizer,
// which would take it for an overflow of the text, is kept out of here.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
std::size_t text_length(const char* text)
{
    using word [[gnu::may_alias]] = std::uint64_t;
    constexpr word ones = 0x0101010101010101;
    constexpr word highs = 0x8080808080808080;
    const char* p = text;
    for (; reinterpret_cast<std::uintptr_t>(p) % sizeof(word) != 0; ++p) {
        if (*p == 0) return static_cast<std::size_t>(p - text);
    }
    // A word holds a zero byte exactly when this has a high bit set.
    const word* w = reinterpret_cast<const word*>(p);
    while (((*w - ones) & ~*w & highs) == 0) ++w;
    for (p = reinterpret_cast<const char*>(w); *p != 0; ++p) {}
    return static_cast<std::size_t>(p - text);
}

// Counts each entry with its terminating zero, stopping as soon as the
// limit is reached, so an enormous environment costs no more than a small one.
environment_size measure(char** environment)
{
    environment_size size;
    for (char** entry = environment; entry && *entry; ++entry) {
        size.bytes += text_length(*entry) + 1;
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
