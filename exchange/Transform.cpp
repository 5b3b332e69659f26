// The helpers of an external transform (Transform.h), on the platform layer.
#include "exchange/Transform.h"

#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/ProgramArguments.h"

namespace razodira {

std::u16string ExchangeFile() {
    const std::u16string exe = platform::ExecutablePath();
    if (exe.empty()) return {};
    // Everything up to the last separator is the executable's folder; the
    // system gives a full path, in its own form, which needs no other check.
    return exe.substr(0, exe.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
}

std::vector<std::u16string> Arguments() { return platform::ProgramArguments(); }

bool Notice(std::u16string_view text) { return platform::WriteConsoleLine(text); }

std::string ToUtf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) { return platform::Utf8ToUtf16(text); }

}  // namespace razodira
