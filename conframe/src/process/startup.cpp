#include "platform/platform.h"
#include "process/memory.h"
#include "process/process.h"

#include <conframe/detail/main.h>
#ifdef CONFRAME_EXPLAIN
#include "explain/arguments.h"
#endif

#include <bit>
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

// The length of a text, a machine word at a time: measuring an environment
// text by text, a loop a byte at a time takes three mispredicted branches
// per entry where this takes one. Each word is read at an address it is
// aligned to, so the bytes read before and after the text stay on the
// text's own pages; those reads are why the address sanitizer, which would
// take them for overflows, is kept out of here.
__attribute__((no_sanitize("address"))) std::size_t text_length(const char* text)
{
    if constexpr (std::endian::native != std::endian::little) {
        const char* p = text;
        while (*p != 0) ++p;
        return static_cast<std::size_t>(p - text);
    }
    using word [[gnu::may_alias]] = std::uint64_t;
    constexpr word ones = 0x0101010101010101;
    constexpr word highs = 0x8080808080808080;
    // The lowest high bit this sets marks a word's first zero byte.
    auto zero_bytes = [](word x) { return (x - ones) & ~x & highs; };
    auto start = reinterpret_cast<std::uintptr_t>(text);
    auto at = start & ~std::uintptr_t{sizeof(word) - 1};
    const word* w = reinterpret_cast<const word*>(at);
    // The bytes ahead of the text in its first word count as nonzero.
    word x = *w | ((word{1} << 8 * (start - at)) - 1);
    while (zero_bytes(x) == 0) x = *++w;
    auto zero = reinterpret_cast<std::uintptr_t>(w) + static_cast<std::uintptr_t>(std::countr_zero(zero_bytes(x)) / 8);
    return static_cast<std::size_t>(zero - start);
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

// The size of an environment laid out as one block: the distance from the
// first text to the end of the last. A list that does not go up is no such
// block and is measured text by text.
environment_size measure_laid_out(char** environment)
{
    if (!environment || !*environment) return {};
    const char* first = environment[0];
    std::size_t n = 1;
    for (; environment[n]; ++n) {
        if (environment[n] <= environment[n - 1]) return measure(environment);
        auto so_far = static_cast<std::size_t>(environment[n] - first);
        if (so_far >= environment_limit) return {so_far, n};
    }
    const char* last = environment[n - 1];
    return {static_cast<std::size_t>(last - first) + text_length(last) + 1, n};
}

// The size of a block of texts ended by an empty one.
environment_size measure_block(const char* block)
{
    environment_size size;
    if (!block) return size;
    for (const char* entry = block; *entry; ++size.entries) {
        std::size_t length = text_length(entry) + 1;
        size.bytes += length;
        entry += length;
        if (size.bytes >= environment_limit) break;
    }
    return size;
}

[[noreturn]] void start(environment_size env)
{
    if (env.bytes >= environment_limit) abort();
    // The static data and the stack always fit the segment this frame
    // models, so the memory check of start-up cannot fail here.
    if (!memory::take(env.bytes + list_entry_size * (env.entries + 1))) abort();
    conframe::main();
    exit(0);
}

} // namespace

} // namespace conframe::detail

namespace conframe::detail::platform {

void start_with_list(char** environment)
{
#ifdef CONFRAME_EXPLAIN
    explain::take_arguments_ahead_of(environment);
#endif
    start(measure(environment));
}

void start_with_laid_out_list(char** environment)
{
#ifdef CONFRAME_EXPLAIN
    explain::take_arguments_ahead_of(environment);
#endif
    start(measure_laid_out(environment));
}

void start_with_block(const char* block) { start(measure_block(block)); }

void start_with_size(std::size_t bytes, std::size_t entries)
{
#ifdef CONFRAME_EXPLAIN
    explain::take_wasi_arguments();
#endif
    start({bytes, entries});
}

} // namespace conframe::detail::platform
