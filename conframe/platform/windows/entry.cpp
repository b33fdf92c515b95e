// The process entry. The linker is told to start the program here, so no C
// runtime start-up runs before the frame: there are no static constructors
// and no argument parsing, and the function is not named main, which GCC
// for this target would make call its own __main first.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" [[noreturn]] void conframe_windows_entry()
{
    // The block the program is given, hidden entries such as "=C:=C:\..."
    // included; it lives as long as the process, so it is never freed.
    conframe::detail::platform::start_with_block(GetEnvironmentStringsA());
}
