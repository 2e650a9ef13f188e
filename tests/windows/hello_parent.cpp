// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// hello.exe started by a Windows program, for what only a Windows parent can
// hand it as standard output: a pipe in PIPE_NOWAIT mode, handle values that
// are no open handle, Windows' NUL device, a file it may not write, a pipe
// whose reader is gone, a console.
//   hello_parent CASE HELLO
// HELLO is hello.exe's path, a Windows one or, under Wine, a Unix one. A case
// that passes exits 0; one that fails says why on standard error and exits
// 1; a set-up that fails exits 2. A case the system here cannot set up says
// "skipped: <reason>" and exits 0. All of it goes to standard error, since
// standard output may be the console a case reads back. This is a test, not
// the product: it may use the C runtime and <windows.h>.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// What hello must write, and how long it may take: milliseconds natively, a
// fraction of a second under Wine, so one still running after this hangs.
const std::string greeting = "Hello, world!\n";
constexpr DWORD hello_limit_ms = 20'000;

struct outcome {
    enum { passed, failed, skipped, not_set_up } kind = passed;
    std::string why;
};

outcome fail(std::string why)
{
    return {outcome::failed, std::move(why)};
}

outcome not_set_up(std::string why)
{
    return {outcome::not_set_up, std::move(why)};
}

// Why a Win32 call failed, for a message.
std::string failure(const char* call)
{
    return std::string(call) + " failed with error " + std::to_string(GetLastError());
}

// A handle of this program's, closed when it goes out of scope.
class owned_handle {
  public:
    owned_handle() = default;
    explicit owned_handle(HANDLE h) : h_(h)
    {
    }
    ~owned_handle()
    {
        close();
    }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    owned_handle(owned_handle&& other) noexcept : h_(std::exchange(other.h_, nullptr))
    {
    }
    owned_handle& operator=(owned_handle&& other) noexcept
    {
        if (this != &other) {
            close();
            h_ = std::exchange(other.h_, nullptr);
        }
        return *this;
    }

    [[nodiscard]] HANDLE get() const
    {
        return h_;
    }
    [[nodiscard]] bool valid() const
    {
        return h_ != nullptr && h_ != INVALID_HANDLE_VALUE;
    }
    void close()
    {
        if (valid()) {
            CloseHandle(h_);
        }
        h_ = nullptr;
    }

  private:
    HANDLE h_ = nullptr;
};

// The handles hello is given are inherited, so they are made inheritable;
// this program's own ends are not, so that hello holds none of them.
SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

struct pipe_ends {
    owned_handle read;
    owned_handle write;
};

// A pipe whose write end hello inherits. Windows' anonymous pipes are named
// pipes underneath, so SetNamedPipeHandleState applies to them.
bool make_pipe(pipe_ends& ends, std::string& why)
{
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (CreatePipe(&read, &write, &inheritable, 4096) == 0) {
        why = failure("CreatePipe");
        return false;
    }
    ends.read = owned_handle(read);
    ends.write = owned_handle(write);
    if (SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0) == 0) {
        why = failure("SetHandleInformation");
        return false;
    }
    return true;
}

// Everything a pipe holds until its writers are gone, read as it comes, for
// at most hello_limit_ms: a writer that never ends is no reason to wait for
// ever.
std::string read_to_end(HANDLE read)
{
    std::string data;
    const ULONGLONG deadline = GetTickCount64() + hello_limit_ms;
    while (GetTickCount64() < deadline) {
        DWORD available = 0;
        // Once every writer is gone and all is read, ERROR_BROKEN_PIPE.
        if (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) == 0) {
            break;
        }
        if (available == 0) {
            Sleep(1);
            continue;
        }
        char chunk[512];
        DWORD got = 0;
        if (ReadFile(read, chunk, available < sizeof chunk ? available : sizeof chunk, &got,
                     nullptr) == 0) {
            break;
        }
        data.append(chunk, got);
    }
    return data;
}

// The path Windows knows hello by: under Wine a Unix path is turned into
// the DOS one by Wine's own kernel32 export; a Windows path stays as it is.
std::wstring windows_path(const char* path)
{
    using to_dos = WCHAR*(CDECL*)(const char*);
    const auto convert = reinterpret_cast<to_dos>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (path[0] == '/' && convert != nullptr) {
        if (WCHAR* dos = convert(path); dos != nullptr) {
            std::wstring result = dos;
            HeapFree(GetProcessHeap(), 0, dos);
            return result;
        }
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, result.data(), size);
    result.resize(result.size() - 1);
    return result;
}

std::wstring hello_path;

// hello.exe as a child: its process, and the read end of its standard error.
struct child {
    owned_handle process;
    pipe_ends error;
};

// Starts hello with out as its standard output, NUL as its standard input
// and a pipe of this program's as its standard error.
bool start_hello(HANDLE out, child& hello, std::string& why)
{
    if (!make_pipe(hello.error, why)) {
        return false;
    }
    owned_handle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr));
    if (!nul.valid()) {
        why = failure("CreateFile NUL");
        return false;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.get();
    startup.hStdOutput = out;
    startup.hStdError = hello.error.write.get();
    std::wstring command_line = L"hello.exe";
    PROCESS_INFORMATION started{};
    if (CreateProcessW(hello_path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &started) == 0) {
        why = failure("CreateProcess");
        return false;
    }
    CloseHandle(started.hThread);
    hello.process = owned_handle(started.hProcess);
    // hello holds the write end now; with this one closed, the pipe ends
    // when hello does.
    hello.error.write.close();
    return true;
}

bool still_running(const child& hello)
{
    return WaitForSingleObject(hello.process.get(), 0) == WAIT_TIMEOUT;
}

// Waits for hello within the limit (killing it past that) and checks what
// every case checks: exit code 0, nothing on standard error.
outcome finish_hello(child& hello)
{
    if (WaitForSingleObject(hello.process.get(), hello_limit_ms) != WAIT_OBJECT_0) {
        TerminateProcess(hello.process.get(), 1);
        WaitForSingleObject(hello.process.get(), hello_limit_ms);
        return fail("hello did not finish within " + std::to_string(hello_limit_ms / 1000) +
                    " s and was killed");
    }
    DWORD code = 0;
    if (GetExitCodeProcess(hello.process.get(), &code) == 0) {
        return fail(failure("GetExitCodeProcess"));
    }
    const std::string err = read_to_end(hello.error.read.get());
    if (code != 0) {
        return fail("exit code " + std::to_string(code) + ", not 0");
    }
    if (!err.empty()) {
        return fail("standard error must stay empty, got \"" + err + "\"");
    }
    return {};
}

// hello given a handle value as standard output, no pipe or file behind
// it that a case looks at afterwards.
outcome run_with(HANDLE out)
{
    child hello;
    std::string why;
    if (!start_hello(out, hello, why)) {
        return not_set_up(why);
    }
    return finish_hello(hello);
}

// A pipe in PIPE_NOWAIT mode, full: its WriteFile never waits, and under
// Wine one the pipe cannot take whole takes nothing and still succeeds.
// filled is what filling it took.
bool make_full_nowait_pipe(pipe_ends& pipe, std::size_t& filled, std::string& why)
{
    if (!make_pipe(pipe, why)) {
        return false;
    }
    DWORD nowait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (SetNamedPipeHandleState(pipe.write.get(), &nowait, nullptr, nullptr) == 0) {
        why = failure("SetNamedPipeHandleState PIPE_NOWAIT");
        return false;
    }
    // The reader's end waits for data as a reader's end does: the mode is
    // each end's own.
    DWORD wait = PIPE_READMODE_BYTE | PIPE_WAIT;
    if (SetNamedPipeHandleState(pipe.read.get(), &wait, nullptr, nullptr) == 0) {
        why = failure("SetNamedPipeHandleState PIPE_WAIT");
        return false;
    }
    static const char filler[512] = {};
    filled = 0;
    for (DWORD size : {DWORD{sizeof filler}, DWORD{1}}) {
        DWORD taken = 0;
        do {
            if (WriteFile(pipe.write.get(), filler, size, &taken, nullptr) == 0) {
                why = failure("WriteFile, filling the pipe");
                return false;
            }
            filled += taken;
        } while (taken > 0);
    }
    return true;
}

// How long hello is given to meet the full pipe before anything changes:
// its start under Wine takes a tenth of a second or so.
constexpr DWORD meeting_ms = 300;

// hello started on a full PIPE_NOWAIT pipe of filled bytes, whose write end
// it alone holds, and given meeting_ms to meet it.
outcome meet_full_nowait_pipe(pipe_ends& pipe, std::size_t& filled, child& hello)
{
    std::string why;
    if (!make_full_nowait_pipe(pipe, filled, why) || !start_hello(pipe.write.get(), hello, why)) {
        return not_set_up(why);
    }
    pipe.write.close();
    Sleep(meeting_ms);
    return {};
}

// Drained after a while, the first bytes one at a time with pauses between,
// so that hello's tries meet room for less than the line as well as none:
// everything after the filler is the line, whole, once.
outcome nowait_pipe_drained()
{
    pipe_ends pipe;
    std::size_t filled = 0;
    child hello;
    if (outcome met = meet_full_nowait_pipe(pipe, filled, hello); met.kind != outcome::passed) {
        return met;
    }
    if (!still_running(hello)) {
        return fail("ended before the pipe had room: the line was given up");
    }
    std::string data;
    for (int byte = 0; byte < 16; ++byte) {
        char c = 0;
        DWORD got = 0;
        if (ReadFile(pipe.read.get(), &c, 1, &got, nullptr) == 0 || got != 1) {
            return fail(failure("ReadFile, draining the filler"));
        }
        data += c;
        Sleep(20);
    }
    data += read_to_end(pipe.read.get());
    outcome result = finish_hello(hello);
    if (result.kind != outcome::passed) {
        return result;
    }
    if (data.size() < filled || data.substr(filled) != greeting) {
        return fail("after the " + std::to_string(filled) + " bytes of filler came \"" +
                    (data.size() < filled ? std::string() : data.substr(filled)) + "\", not \"" +
                    greeting.substr(0, 13) + "\" and a line feed");
    }
    return {};
}

// Its reader gone while hello waits for room, the pipe refuses the write:
// hello gives up on the line and exits 0, and does not try forever.
outcome nowait_pipe_reader_gone()
{
    pipe_ends pipe;
    std::size_t filled = 0;
    child hello;
    if (outcome met = meet_full_nowait_pipe(pipe, filled, hello); met.kind != outcome::passed) {
        return met;
    }
    pipe.read.close();
    return finish_hello(hello);
}

// A Windows pipe (a named pipe in Wine's server, not a Unix one) whose
// read end is closed before hello starts.
outcome pipe_reader_gone()
{
    pipe_ends pipe;
    std::string why;
    if (!make_pipe(pipe, why)) {
        return not_set_up(why);
    }
    pipe.read.close();
    return run_with(pipe.write.get());
}

outcome nul_device()
{
    owned_handle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr));
    if (!nul.valid()) {
        return not_set_up(failure("CreateFile NUL"));
    }
    return run_with(nul.get());
}

// A file opened for reading only: WriteFile fails with access denied, and
// the file stays empty.
outcome read_only_file()
{
    wchar_t directory[MAX_PATH];
    wchar_t name[MAX_PATH];
    if (GetTempPathW(MAX_PATH, directory) == 0 ||
        GetTempFileNameW(directory, L"hlo", 0, name) == 0) {
        return not_set_up(failure("GetTempFileName"));
    }
    outcome result;
    {
        owned_handle file(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inheritable, OPEN_EXISTING, 0, nullptr));
        if (!file.valid()) {
            result = not_set_up(failure("CreateFile, reading"));
        } else {
            result = run_with(file.get());
        }
    }
    WIN32_FILE_ATTRIBUTE_DATA after{};
    const bool looked = GetFileAttributesExW(name, GetFileExInfoStandard, &after) != 0;
    DeleteFileW(name);
    if (result.kind == outcome::passed &&
        (!looked || after.nFileSizeLow != 0 || after.nFileSizeHigh != 0)) {
        result = fail("the file opened for reading only was written to");
    }
    return result;
}

outcome invalid_handle_value()
{
    return run_with(INVALID_HANDLE_VALUE);
}

outcome null_handle()
{
    return run_with(nullptr);
}

// A value no handle table here holds: far past the few dozen handles a
// process has open, and a multiple of 4 as handle values are. (A handle
// just closed is no good: its slot is the next one a new handle takes, in
// hello's start-up as much as here.)
outcome unopened_handle()
{
    return run_with(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x7ff0)));
}

// The console this program runs in, which hello shares: its line shows on
// the row the cursor was on, where the cursor was, and the line feed takes
// the cursor to the start of the next row, as a console with processed
// output (its default mode) does. Under Wine a program has a console only
// when started on a terminal; elsewhere there is none to read back.
outcome console()
{
    owned_handle screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                    0, nullptr));
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (!screen.valid() || GetConsoleScreenBufferInfo(screen.get(), &before) == 0) {
        return {outcome::skipped,
                "no console to read back (" + failure("GetConsoleScreenBufferInfo") +
                    "): Wine gives a program one only when it starts on a terminal"};
    }
    const SHORT width = before.dwSize.X;
    const COORD row_start{0, before.dwCursorPosition.Y};
    if (before.dwCursorPosition.X + 13 >= width || row_start.Y + 1 >= before.dwSize.Y) {
        return not_set_up("the cursor is too near the edge of the screen buffer");
    }
    std::string row(static_cast<std::size_t>(width), ' ');
    DWORD got = 0;
    if (ReadConsoleOutputCharacterA(screen.get(), row.data(), static_cast<DWORD>(width), row_start,
                                    &got) == 0) {
        return not_set_up(failure("ReadConsoleOutputCharacter"));
    }
    std::string expected = row;
    expected.replace(static_cast<std::size_t>(before.dwCursorPosition.X), 13,
                     greeting.substr(0, 13));

    child hello;
    std::string why;
    if (!start_hello(screen.get(), hello, why)) {
        return not_set_up(why);
    }
    outcome result = finish_hello(hello);
    if (result.kind != outcome::passed) {
        return result;
    }
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (GetConsoleScreenBufferInfo(screen.get(), &after) == 0 ||
        ReadConsoleOutputCharacterA(screen.get(), row.data(), static_cast<DWORD>(width), row_start,
                                    &got) == 0) {
        return fail(failure("reading the console back"));
    }
    if (row != expected) {
        return fail("the console's row reads \"" + row + "\", not \"" + expected + "\"");
    }
    if (after.dwCursorPosition.X != 0 || after.dwCursorPosition.Y != row_start.Y + 1) {
        return fail("the cursor is at column " + std::to_string(after.dwCursorPosition.X) +
                    " of row " + std::to_string(after.dwCursorPosition.Y) +
                    ", not at the start of row " + std::to_string(row_start.Y + 1));
    }
    return {};
}

struct test_case {
    const char* name;
    outcome (*run)();
};

// Each is a CTest test of its own (tests/windows/CMakeLists.txt), but the
// console, which needs a terminal and is started on one by the Linux side.
const test_case cases[] = {
    {"nowait_pipe_drained", nowait_pipe_drained},
    {"nowait_pipe_reader_gone", nowait_pipe_reader_gone},
    {"pipe_reader_gone", pipe_reader_gone},
    {"nul_device", nul_device},
    {"read_only_file", read_only_file},
    {"invalid_handle_value", invalid_handle_value},
    {"null_handle", null_handle},
    {"unopened_handle", unopened_handle},
    {"console", console},
};

}  // namespace

int main(int argc, char** argv)
{
    const test_case* chosen = nullptr;
    for (const test_case& c : cases) {
        if (argc == 3 && std::strcmp(argv[1], c.name) == 0) {
            chosen = &c;
        }
    }
    if (chosen == nullptr) {
        std::fputs("usage: hello_parent CASE HELLO, where CASE is one of:", stderr);
        for (const test_case& c : cases) {
            std::fprintf(stderr, " %s", c.name);
        }
        std::fputs("\n", stderr);
        return 2;
    }
    hello_path = windows_path(argv[2]);
    const outcome result = chosen->run();
    switch (result.kind) {
    case outcome::passed: return 0;
    case outcome::skipped: std::fprintf(stderr, "skipped: %s\n", result.why.c_str()); return 0;
    case outcome::failed:
        std::fprintf(stderr, "%s: %s\n", chosen->name, result.why.c_str());
        return 1;
    case outcome::not_set_up: break;
    }
    std::fprintf(stderr, "%s: could not set up: %s\n", chosen->name, result.why.c_str());
    return 2;
}
