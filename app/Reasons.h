// How the tool's messages give the reason for a failure: in Japanese, in
// brackets after what failed. The platform's reasons in words are the
// system's words and English, as the library hands them on to its callers;
// the tool words each kind of failure itself, and asks the system for its
// Japanese words only for an error it has no words of its own for.
#pragma once

#include <string>

#include "platform/Platform.h"

// The reason in Japanese, without a closing full stop; nothing when no
// reason is known.
std::u16string ReasonInJapanese(const platform::FailureCause& cause);

// "（理由: …）", nothing when there is no reason.
std::u16string ReasonInBrackets(const platform::FailureCause& cause);

// The same on a line of its own.
std::u16string ReasonLine(const platform::FailureCause& cause);
std::u16string ReasonLine(const platform::WriteFailure& failure);
