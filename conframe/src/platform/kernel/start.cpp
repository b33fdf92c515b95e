// The process entry on the bare kernel. The kernel starts the program at
// _start with the stack pointer on the argument count, followed by the
// argument list and the environment list, each ended by a null pointer.
// Nothing runs before the frame: there is no C library to start and there
// are no static constructors.
#include "process/process.h"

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
    conframe::detail::run_laid_out(arguments + count + 1);
}

#if defined(__x86_64__)
// The frame pointer is cleared to end the chain of frames, and the call
// leaves the stack aligned as a function expects it.
asm(R"(
    .text
    .globl _start
    .type _start, @function
_start:
    xor %ebp, %ebp
    mov %rsp, %rdi
    and $-16, %rsp
    call conframe_enter
    hlt
    .size _start, . - _start
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .globl _start
    .type _start, %function
_start:
    mov x29, #0
    mov x30, #0
    mov x0, sp
    bl conframe_enter
    brk #0
    .size _start, . - _start
)");
#else
#error "the kernel platform layer knows only x86-64 and aarch64"
#endif
