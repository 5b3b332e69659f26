// The program's arguments from /proc/self/cmdline, where Linux keeps what the
// program was started with: every argument followed by a NUL, the program's
// name first. The bytes are taken as UTF-8, as this platform layer takes
// every path of the system, a byte that is no UTF-8 kept as U+DC80 to
// U+DCFF, so that a file name in any bytes can be opened again.
#include "platform/ProgramArguments.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

std::vector<std::u16string> ProgramArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::u16string> args;
    std::string_view rest(bytes);
    for (bool name = true; !rest.empty(); name = false) {
        const std::size_t end = rest.find('\0');
        const std::string_view arg = rest.substr(0, end);
        if (!name) args.push_back(Utf8ToUtf16KeepingBytes(arg));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return args;
}

}  // namespace platform
