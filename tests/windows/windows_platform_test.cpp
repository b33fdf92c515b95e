// The Windows layer's calls against real pipes, files and the NUL device:
// a pipe that takes bytes only as a slow reader drains it, in blocking and
// in non-blocking mode, gets them all in order; a pipe without a reader
// fails the write; a read that finds a non-blocking pipe empty waits for
// data instead of reporting an end; handles are told apart; and the end of
// the process keeps the low eight bits of the status; and the entry point
// hands start-up the environment block as the program was given it. The
// layer reads its standard handles each time, so a test swaps them in and
// out.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace platform = conframe::detail::platform;

namespace {

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    explicit Pipe(DWORD size = 4096) { CreatePipe(&read, &write, nullptr, size); }
    ~Pipe()
    {
        close_read();
        close_write();
    }
    void close_read()
    {
        if (read) CloseHandle(read);
        read = nullptr;
    }
    void close_write()
    {
        if (write) CloseHandle(write);
        write = nullptr;
    }
};

// Puts `handle` in place of one standard handle for as long as it lives.
class StandardHandle {
public:
    StandardHandle(DWORD which, HANDLE handle) : which_(which), saved_(GetStdHandle(which))
    {
        SetStdHandle(which, handle);
    }
    ~StandardHandle() { SetStdHandle(which_, saved_); }
    StandardHandle(const StandardHandle&) = delete;
    StandardHandle& operator=(const StandardHandle&) = delete;

private:
    DWORD which_;
    HANDLE saved_;
};

void set_nonblocking(HANDLE pipe_end)
{
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(pipe_end, &mode, nullptr, nullptr));
}

std::string letters(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Reads a pipe to its end on a thread of its own, after a pause that lets
// the writer fill it first.
class SlowReader {
public:
    explicit SlowReader(HANDLE pipe) : pipe_(pipe) { thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr); }
    ~SlowReader() { CloseHandle(thread_); }
    const std::string& finish()
    {
        WaitForSingleObject(thread_, INFINITE);
        return received_;
    }

private:
    static DWORD WINAPI run(void* self)
    {
        auto* reader = static_cast<SlowReader*>(self);
        Sleep(50);
        char buffer[1000];
        DWORD got = 0;
        while (ReadFile(reader->pipe_, buffer, sizeof buffer, &got, nullptr) && got > 0)
            reader->received_.append(buffer, got);
        return 0;
    }
    HANDLE pipe_;
    HANDLE thread_;
    std::string received_;
};

class AFullPipe : public testing::TestWithParam<bool> {};

TEST_P(AFullPipe, TakesEveryByteInOrderAsItsReaderDrainsIt)
{
    const bool nonblocking = GetParam();
    Pipe pipe;
    if (nonblocking) set_nonblocking(pipe.write);
    const std::string sent = letters(200000);
    SlowReader reader(pipe.read);
    {
        StandardHandle out(STD_OUTPUT_HANDLE, pipe.write);
        EXPECT_EQ(platform::write_all(1, sent.data(), sent.size()), sent.size());
    }
    pipe.close_write();
    EXPECT_EQ(reader.finish(), sent);
}

INSTANTIATE_TEST_SUITE_P(WindowsPlatform, AFullPipe, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NonBlocking" : "Blocking");
                         });

TEST(WindowsPlatform, APipeWithoutAReaderFailsTheWrite)
{
    Pipe pipe;
    pipe.close_read();
    platform::ignore_broken_pipe();
    StandardHandle out(STD_OUTPUT_HANDLE, pipe.write);
    EXPECT_EQ(platform::write_all(1, "abc", 3), 0u);
    StandardHandle err(STD_ERROR_HANDLE, pipe.write);
    EXPECT_EQ(platform::write_all(2, "abc", 3), 0u);
}

TEST(WindowsPlatform, AReadTakesWhatThePipeHoldsThenFindsTheEndWhenTheWriterHasGone)
{
    Pipe pipe;
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(pipe.write, "12 34\r\n", 7, &put, nullptr));
    pipe.close_write();
    StandardHandle in(STD_INPUT_HANDLE, pipe.read);
    char buffer[512];
    ASSERT_EQ(platform::read_some(0, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "12 34\r\n");
    EXPECT_EQ(platform::read_some(0, buffer, sizeof buffer), 0);
}

TEST(WindowsPlatform, AReadOfAnEmptyNonBlockingPipeWaitsForData)
{
    Pipe pipe;
    set_nonblocking(pipe.read);
    struct Late {
        static DWORD WINAPI write(void* pipe_end)
        {
            Sleep(100);
            DWORD put = 0;
            WriteFile(static_cast<HANDLE>(pipe_end), "7\n", 2, &put, nullptr);
            return 0;
        }
    };
    HANDLE writer = CreateThread(nullptr, 0, Late::write, pipe.write, 0, nullptr);
    StandardHandle in(STD_INPUT_HANDLE, pipe.read);
    char buffer[16];
    long got = platform::read_some(0, buffer, sizeof buffer);
    WaitForSingleObject(writer, INFINITE);
    CloseHandle(writer);
    ASSERT_EQ(got, 2);
    EXPECT_EQ(buffer[0], '7');
}

TEST(WindowsPlatform, AReadOfAFileGivesItsBytesThenTheEnd)
{
    char dir[MAX_PATH], name[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof dir, dir), 0u);
    ASSERT_NE(GetTempFileNameA(dir, "cf", 0, name), 0u);
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        StandardHandle out(STD_OUTPUT_HANDLE, file);
        EXPECT_EQ(platform::write_all(1, "x\r\ny", 4), 4u);
        EXPECT_EQ(platform::kind_of(1), platform::handle_kind::other);
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    StandardHandle in(STD_INPUT_HANDLE, file);
    char buffer[16];
    ASSERT_EQ(platform::read_some(0, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "x\r\ny");
    EXPECT_EQ(platform::read_some(0, buffer, sizeof buffer), 0);
    CloseHandle(file);
}

TEST(WindowsPlatform, TellsADeviceFromAPipeFromAFileOrNoHandle)
{
    Pipe pipe;
    {
        StandardHandle out(STD_OUTPUT_HANDLE, pipe.write);
        EXPECT_EQ(platform::kind_of(1), platform::handle_kind::pipe_or_socket);
    }
    HANDLE null = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    {
        StandardHandle out(STD_OUTPUT_HANDLE, null);
        EXPECT_EQ(platform::kind_of(1), platform::handle_kind::character_device);
        EXPECT_EQ(platform::write_all(1, "gone", 4), 4u);
    }
    CloseHandle(null);
    {
        StandardHandle none(STD_OUTPUT_HANDLE, nullptr);
        EXPECT_EQ(platform::kind_of(1), platform::handle_kind::other);
        EXPECT_EQ(platform::write_all(1, "x", 1), 0u);
    }
    EXPECT_EQ(platform::kind_of(7), platform::handle_kind::other);
}

// The child is this test program, asked to end at once with the status
// that the variable names.
constexpr const char* end_status_variable = "CONFRAME_TEST_END_WITH";

TEST(WindowsPlatform, TheEndOfTheProcessKeepsTheLowEightBitsOfTheStatus)
{
    if (const char* status = std::getenv(end_status_variable)) platform::end_process(std::atoi(status));
    char self[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    for (int status : {0, 3, 2, 0x1234}) {
        SCOPED_TRACE(status);
        SetEnvironmentVariableA(end_status_variable, std::to_string(status).c_str());
        std::string command = std::string("\"") + self +
                              "\" --gtest_filter=WindowsPlatform.TheEndOfTheProcessKeepsTheLowEightBitsOfTheStatus";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &child));
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        EXPECT_EQ(code, static_cast<DWORD>(status & 0xFF));
    }
    SetEnvironmentVariableA(end_status_variable, nullptr);
}

TEST(WindowsPlatform, TheEntryHandsTheEnvironmentBlockToStartUp)
{
    // Hidden entries, such as a drive's current directory, count as well.
    static const char block[] = "=C:=C:\\work\0EMPTY=\0PATH=C:\\windows\0X=1\0";
    Pipe pipe(65536);
    SetHandleInformation(pipe.write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = pipe.write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = std::string("\"") + ENTRY_PROBE + "\" an-argument";
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                               const_cast<char*>(block), nullptr, &startup, &child));
    pipe.close_write();
    std::string written;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(pipe.read, buffer, sizeof buffer, &got, nullptr) && got > 0) written.append(buffer, got);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(code, 0u);
    // In the block's order; Wine adds entries of its own after them.
    const std::string given = "=C:=C:\\work\nEMPTY=\nPATH=C:\\windows\nX=1\n";
    EXPECT_EQ(written.substr(0, given.size()), given);
}

} // namespace
