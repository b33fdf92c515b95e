// The frame's start on DOS, once _start has found the memory the program
// needs and cleared its zero-filled data: the environment block measured
// and handed over.
#include "platform/dos/dos.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace {

// Where the PSP keeps the segment of the environment block, and DOS's
// limit for such a block.
constexpr std::uint16_t psp_environment = 0x2C;
constexpr std::size_t block_limit = 0x8000;

std::uint16_t psp_word(std::uint16_t offset)
{
    return *reinterpret_cast<const volatile std::uint16_t*>(static_cast<std::uintptr_t>(offset));
}

// A byte of the environment block, read through FS, which holds its segment.
using far_byte = const volatile char __attribute__((address_space(257)));

struct block_size {
    std::size_t bytes = 0;
    std::size_t entries = 0;
};

// The texts up to the empty one that ends them, each with its zero; the
// program's path, which DOS 3 and later put after that, is not counted.
block_size measure_environment(std::uint16_t segment)
{
    asm volatile("movw %0, %%fs" : : "r"(segment));
    auto* block = reinterpret_cast<far_byte*>(0);
    block_size size;
    std::size_t at = 0;
    while (at < block_limit && block[at] != 0) {
        while (at < block_limit && block[at] != 0) ++at;
        ++at;
        ++size.entries;
    }
    size.bytes = at;
    return size;
}

} // namespace

extern "C" [[noreturn]] void com_main()
{
    block_size env = measure_environment(psp_word(psp_environment));
    conframe::detail::platform::start_with_size(env.bytes, env.entries);
}
