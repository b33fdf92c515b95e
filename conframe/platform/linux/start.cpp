// The process entry on the bare kernel. The kernel starts the program at
// _start with the stack pointer on the argument count, followed by the
// argument list and the environment list, each ended by a null pointer.
// Nothing runs before the frame: there is no C library to start and there
// are no static constructors.
#define CONFRAME_LINUX_START_FILE
#include "platform/linux/system_call.h"
#include "platform/platform.h"

#include <cstdint>

// The linker's marks for the end of the initialised data and the end of
// the zero-filled data that follows it.
extern "C" char edata[], end[];

namespace {

constexpr std::uintptr_t page_size = 4096;

// The first touch of a zero-filled page that is a read maps the shared zero
// page, and the first write then faults a second time to replace it. A
// write of zero to each such page, before anything reads it, takes one
// fault per page instead and changes no value.
void touch_zero_filled_pages()
{
    auto page = reinterpret_cast<std::uintptr_t>(edata);
    auto last = reinterpret_cast<std::uintptr_t>(end);
    for (; page < last; page = (page | (page_size - 1)) + 1) *reinterpret_cast<volatile char*>(page) = 0;
}

} // namespace

extern "C" [[noreturn]] void conframe_enter(long* initial_stack)
{
    touch_zero_filled_pages();
    long count = initial_stack[0];
    char** arguments = reinterpret_cast<char**>(initial_stack + 1);
    conframe::detail::platform::start_with_laid_out_list(arguments + count + 1);
}
