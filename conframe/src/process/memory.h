// The program's 64 KB data segment: static data, a stack of 4096 bytes and
// the heap between them, which holds the copy of the environment and the
// stream buffers. Only the sizes are modelled; the buffers themselves live
// in the host's static storage.
#pragma once

#include <cstddef>

namespace conframe::detail::memory {

inline constexpr std::size_t segment_size = 65536;
inline constexpr std::size_t static_data_size = 2048;
inline constexpr std::size_t stack_size = 4096;
inline constexpr std::size_t heap_size = segment_size - static_data_size - stack_size;

// Takes n bytes of the heap; false, and nothing taken, when they do not fit.
bool take(std::size_t n);

// Gives the whole heap back (a fresh process; used by the test seams).
void release_all();

} // namespace conframe::detail::memory
