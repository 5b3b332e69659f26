// How the tool's messages give the system's reason for a failure: in
// brackets, after what failed.
#pragma once

#include <string>

#include "platform/Platform.h"

// "（理由: …）", nothing when there is no reason.
inline std::u16string ReasonInBrackets(std::u16string reason) {
    while (!reason.empty() && reason.back() == u'。') reason.pop_back();  // the sentence's "。" inside the brackets
    return reason.empty() ? std::u16string() : u"（理由: " + reason + u"）";
}

// The same on a line of its own.
inline std::u16string ReasonLine(const std::u16string& reason) {
    const std::u16string bracketed = ReasonInBrackets(reason);
    return bracketed.empty() ? bracketed : u"\r\n" + bracketed;
}

inline std::u16string ReasonLine(const platform::WriteFailure& failure) {
    return ReasonLine(failure.readOnly ? std::u16string(u"読み取り専用になっています") : failure.reason);
}
