// The process entry on WASI. The runtime calls _start with nothing set up;
// the environment is known by its size alone, which is all start-up needs.
#include "platform/platform.h"
#include "platform/wasi/wasi.h"

extern "C" void __wasm_call_ctors();

extern "C" [[noreturn]] void _start()
{
    // The linker gathers any static constructors here; the frame has none.
    __wasm_call_ctors();
    std::size_t entries = 0;
    std::size_t bytes = 0;
    if (conframe::wasi::environ_sizes_get(&entries, &bytes) != conframe::wasi::success) entries = bytes = 0;
    conframe::detail::platform::start_with_size(bytes, entries);
}
