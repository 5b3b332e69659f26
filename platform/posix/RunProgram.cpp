// Another program, started with posix_spawnp (found on PATH) and waited for.
#include "platform/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/Platform.h"

extern char** environ;

namespace platform {

// The arguments as the system's bytes, as paths are: a file name that is no
// UTF-8 (kept by Utf8ToUtf16KeepingBytes) reaches the program unchanged.
std::optional<int> RunProgram(const std::u16string& name, const std::vector<std::u16string>& args) {
    std::vector<std::string> texts{Utf16ToUtf8KeepingBytes(name)};
    for (const std::u16string& arg : args) texts.push_back(Utf16ToUtf8KeepingBytes(arg));
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    // posix_spawnp may report a program it could not run only as status 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace platform
