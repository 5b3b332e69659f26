// Messages for the user: UTF-8 on standard error, as terminals here take it.
#include "platform/Console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Platform.h"

namespace platform {

bool WriteConsoleLine(std::u16string_view text) {
    const std::string line = Utf16ToUtf8(text) + '\n';
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace platform
