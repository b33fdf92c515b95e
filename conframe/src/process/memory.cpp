#include "process/memory.h"

namespace conframe::detail::memory {

namespace {
constinit std::size_t heap_used = 0;
}

bool take(std::size_t n)
{
    if (n > heap_size - heap_used) return false;
    heap_used += n;
    return true;
}

void release_all() { heap_used = 0; }

} // namespace conframe::detail::memory
