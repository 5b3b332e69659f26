// Another program, started by its wide command line (CreateProcessW finds it
// as cmd finds a command, ".exe" added) and waited for.
#include "platform/RunProgram.h"

#include "platform/win32/WinApi.h"

namespace platform {
namespace {

// An argument as CommandLineToArgvW and the C runtime read it back: quoted
// when it holds a blank or a quote, its quotes and the backslashes before a
// quote escaped.
std::u16string Quoted(const std::u16string& arg) {
    if (!arg.empty() && arg.find_first_of(u" \t\n\v\"") == std::u16string::npos) return arg;
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    return quoted + u'"';
}

}  // namespace

std::optional<int> RunProgram(const std::u16string& name, const std::vector<std::u16string>& args) {
    std::u16string line = Quoted(name);
    for (const std::u16string& arg : args) line += u" " + Quoted(arg);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, WideBuffer(line), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (!ended) return std::nullopt;
    return static_cast<int>(code);
}

}  // namespace platform
