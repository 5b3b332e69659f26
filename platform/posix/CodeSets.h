// Which Windows code page the character set of a POSIX locale stands for:
// UTF-8 is 65001 and a Shift-JIS set is 932; every other set (EUC-JP, the
// Latin sets, plain ASCII) counts as 1252.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline int CodePageOfCodeSet(std::string_view codeset) {
    struct TCodeSet {
        std::string_view name;  // upper case, without "-" and "_"
        int codePage;
    };
    static constexpr TCodeSet kCodeSets[] = {
        {"UTF8", 65001}, {"SHIFTJIS", 932}, {"SJIS", 932}, {"CP932", 932}, {"WINDOWS31J", 932}, {"MSKANJI", 932},
    };
    std::string key;
    for (const char c : codeset) {
        if (c == '-' || c == '_') continue;
        key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    for (const TCodeSet& set : kCodeSets)
        if (key == set.name) return set.codePage;
    return 1252;
}

}  // namespace platform
