// The Japanese words of the reasons the tool shows (Reasons.h).
#include "app/Reasons.h"

#include <optional>
#include <string>

#include "util/MyFunc.h"

namespace {

using platform::FailureKind;

// Builds the code page label from the platform's ANSI code page number, so the decode and encode
// reasons name the code page that failed.
std::u16string CodePage() { return u"コードページ " + IntStr(platform::AnsiCodePage()); }

}  // namespace

std::u16string ReasonInJapanese(const platform::FailureCause& cause) {
    switch (cause.kind) {
        // An empty reason, which ReasonInBrackets and ReasonLine pass on as an empty string.
        case FailureKind::None: return {};
        case FailureKind::NoFileName: return u"ファイル名がありません";
        case FailureKind::Folder: return u"ファイルではなく、同じ名前のフォルダーがあります";
        case FailureKind::NotRegularFile: return u"ファイルではないものが同じ名前であります";
        case FailureKind::ReadOnly: return u"読み取り専用になっています";
        case FailureKind::CannotDecode: return CodePage() + u" の文字として読み込めません";
        case FailureKind::CannotEncode: return CodePage() + u" の文字に変換して書き込めません";
        case FailureKind::NotFound: return u"ファイルまたはフォルダーが見つかりません";
        case FailureKind::AccessDenied: return u"アクセスが拒否されました";
        case FailureKind::InUse: return u"ほかのプログラムが使用しています";
        case FailureKind::DiskFull: return u"ディスクの空き領域が足りません";
        case FailureKind::TooLarge: return u"ファイルが大きすぎます";
        case FailureKind::WriteProtected: return u"ディスクが書き込み禁止になっています";
        // Leaves the switch so that the system's own message is looked up below.
        case FailureKind::System: break;
    }
    // An error the tool has no words of its own for: the system's Japanese
    // words where it has them (Japanese Windows has), else its number.
    if (std::optional<std::u16string> words = platform::SystemErrorWords(cause.systemError, u"ja-JP")) {
        while (!words->empty() && words->back() == u'。') words->pop_back();
        // Trailing '。' marks are stripped first, so a message made only of them ends up empty and
        // falls through to the number.
        if (!words->empty()) return *words;
    }
    // The number goes through std::to_string as ASCII digits and is then widened to UTF-16; for
    // example, 5 gives "システムのエラー（番号 5）".
    return u"システムのエラー（番号 " + platform::Utf8ToUtf16(std::to_string(cause.systemError)) + u"）";
}

std::u16string ReasonInBrackets(const platform::FailureCause& cause) {
    const std::u16string reason = ReasonInJapanese(cause);
    // An empty reason stays empty, so callers can append the result whether or not a reason is
    // known.
    return reason.empty() ? std::u16string() : u"（理由: " + reason + u"）";
}

std::u16string ReasonLine(const platform::FailureCause& cause) {
    const std::u16string bracketed = ReasonInBrackets(cause);
    // The CRLF is added only in front of a reason, so a message without one gains no blank line.
    return bracketed.empty() ? bracketed : u"\r\n" + bracketed;
}

std::u16string ReasonLine(const platform::WriteFailure& failure) {
    // The readOnly flag takes precedence over failure.cause: the ReadOnly words are shown whatever
    // the cause holds.
    return ReasonLine(failure.readOnly ? platform::FailureCause{FailureKind::ReadOnly} : failure.cause);
}
