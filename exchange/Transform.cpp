// The helpers of an external transform (Transform.h), on the platform layer.
#include "exchange/Transform.h"

#include <optional>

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

platform::SaveRecovery RecoverInterruptedSave(const std::u16string& path,
                                              const std::function<bool(std::u16string_view text)>& isWhole) {
    if (!isWhole) return platform::RecoverInterruptedSave(path);
    return platform::RecoverInterruptedSave(path, [&isWhole](const std::u16string& file) {
        const std::optional<platform::DecodedText> read = platform::ReadTextFile(file);
        return read && isWhole(read->text);
    });
}

bool Notice(std::u16string_view text) { return platform::WriteConsoleLine(text); }

std::string ToUtf8(std::u16string_view text) { return platform::Utf16ToUtf8KeepingBytes(text); }

std::u16string FromUtf8(std::string_view text) { return platform::Utf8ToUtf16(text); }

}  // namespace razodira
