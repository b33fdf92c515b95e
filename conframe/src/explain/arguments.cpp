#include "explain/arguments.h"

#include "explain/trace.h"

#include <cstddef>
#include <cstdint>

namespace conframe::detail::explain {

namespace {

constexpr char trace_option[] = "--trace-fd=";
constexpr std::int32_t largest_handle = 1 << 20;

// The handle of `--trace-fd=N`, or -1 for any other argument.
std::int32_t handle_named(const char* argument)
{
    std::size_t i = 0;
    for (; trace_option[i] != 0; ++i)
        if (argument[i] != trace_option[i]) return -1;
    std::int32_t handle = 0;
    const char* digit = argument + i;
    if (*digit == 0) return -1;
    for (; *digit != 0; ++digit) {
        if (*digit < '0' || *digit > '9') return -1;
        handle = handle * 10 + (*digit - '0');
        if (handle > largest_handle) return -1;
    }
    return handle;
}

} // namespace

void take_argument(const char* argument)
{
    const std::int32_t handle = handle_named(argument);
    if (handle > 2) trace::write_to(handle);
}

// Ahead of the environment's list stands the null that ends the
// arguments' list, their addresses, and ahead of those their count: the
// first word, going back, whose value is the number of words passed.
// No address is that small.
void take_arguments_ahead_of(char** environment)
{
    if (environment == nullptr) return;
    const auto* words = reinterpret_cast<const std::uintptr_t*>(environment) - 1;
    if (words[0] != 0) return;
    constexpr std::uintptr_t most_arguments = 4096;
    for (std::uintptr_t count = 0; count < most_arguments; ++count) {
        if (words[-1 - static_cast<std::ptrdiff_t>(count)] != count) continue;
        char** arguments = environment - 1 - count;
        for (std::uintptr_t i = 1; i < count; ++i) take_argument(arguments[i]);
        return;
    }
}

#if defined(__wasi__)
namespace {
#define CONFRAME_EXPLAIN_WASI_IMPORT(name) __attribute__((import_module("wasi_snapshot_preview1"), import_name(#name)))
extern "C" {
CONFRAME_EXPLAIN_WASI_IMPORT(args_sizes_get) std::uint16_t args_sizes_get(std::size_t* count, std::size_t* bytes);
CONFRAME_EXPLAIN_WASI_IMPORT(args_get) std::uint16_t args_get(char** list, char* texts);
}
#undef CONFRAME_EXPLAIN_WASI_IMPORT

// Room for the arguments a caller of the explain build hands over.
constexpr std::size_t most_wasi_arguments = 16;
constexpr std::size_t wasi_argument_bytes = 1024;
char* argument_list[most_wasi_arguments];
char argument_texts[wasi_argument_bytes];
} // namespace

void take_wasi_arguments()
{
    std::size_t count = 0, bytes = 0;
    if (args_sizes_get(&count, &bytes) != 0 || count > most_wasi_arguments || bytes > wasi_argument_bytes) return;
    if (args_get(argument_list, argument_texts) != 0) return;
    for (std::size_t i = 1; i < count; ++i) take_argument(argument_list[i]);
}
#else
void take_wasi_arguments() {}
#endif

} // namespace conframe::detail::explain
