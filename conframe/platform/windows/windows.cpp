// The platform layer on the Win32 API of kernel32.dll, with no C runtime.
// Handles 0, 1 and 2 are the process's standard input, output and error.
// The bytes go through ReadFile and WriteFile as they are: the console's
// code page and line ends are the frame's business, not the host's.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace conframe::detail::platform {

namespace {

HANDLE standard_handle(int fd)
{
    switch (fd) {
    case 0: return GetStdHandle(STD_INPUT_HANDLE);
    case 1: return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2: return GetStdHandle(STD_ERROR_HANDLE);
    default: return INVALID_HANDLE_VALUE;
    }
}

// A pipe in non-blocking mode answers a read that finds nothing and a write
// it has no room for at once. There is nothing to wait on for an anonymous
// pipe, so the layer gives the processor away for a moment and asks again.
constexpr DWORD pause_milliseconds = 1;
// A write that makes no progress for this many pauses (some ten seconds)
// has a reader that will not take it.
constexpr unsigned stalled_write_limit = 10000;

} // namespace

long read_some(int fd, void* buffer, std::size_t n)
{
    HANDLE handle = standard_handle(fd);
    DWORD ask = n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(n);
    for (;;) {
        DWORD got = 0;
        if (ReadFile(handle, buffer, ask, &got, nullptr)) return static_cast<long>(got);
        switch (GetLastError()) {
        case ERROR_NO_DATA: // a non-blocking pipe with nothing in it yet
            Sleep(pause_milliseconds);
            continue;
        // Ctrl-C ends a console read this way before the handler that ends
        // the process has run: the read goes on, as one that a signal
        // interrupted does, rather than let the program see an end of input
        // and write on it. Where Ctrl-C is ignored, that is what it is.
        case ERROR_OPERATION_ABORTED: continue;
        case ERROR_BROKEN_PIPE: // the writer has closed its end
        case ERROR_HANDLE_EOF: return 0;
        default: return -1;
        }
    }
}

std::size_t write_all(int fd, const void* buffer, std::size_t n)
{
    HANDLE handle = standard_handle(fd);
    const char* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    unsigned stalled = 0;
    while (done < n) {
        std::size_t left = n - done;
        DWORD ask = left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(left);
        DWORD put = 0;
        // A pipe whose reader has gone fails with ERROR_NO_DATA or
        // ERROR_BROKEN_PIPE (Wine: 233, ERROR_PIPE_NOT_CONNECTED), a full
        // disk with ERROR_DISK_FULL: every failure ends the write.
        if (!WriteFile(handle, p + done, ask, &put, nullptr)) break;
        if (put > 0) {
            done += put;
            stalled = 0;
        } else if (++stalled < stalled_write_limit) {
            Sleep(pause_milliseconds);
        } else {
            break;
        }
    }
    return done;
}

// The console and the NUL device are character devices, as a terminal and
// /dev/null are; an anonymous or named pipe is a pipe; a disk file, and a
// handle that is closed or not a file at all, are neither.
handle_kind kind_of(int fd)
{
    switch (GetFileType(standard_handle(fd))) {
    case FILE_TYPE_CHAR: return handle_kind::character_device;
    case FILE_TYPE_PIPE: return handle_kind::pipe_or_socket;
    default: return handle_kind::other;
    }
}

// Windows has no signal for a pipe without a reader: the write just fails.
void ignore_broken_pipe() {}

void ignore_write_signals() {}

void end_process(int status)
{
    for (;;) ExitProcess(static_cast<UINT>(status & 0xFF));
}

} // namespace conframe::detail::platform
