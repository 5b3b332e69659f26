// Paths in the host's form: "\" or "/" separate, "C:" is a drive, "\\server\share" a network root and "\\?\" the
// extended-length prefix. On POSIX a path with neither "\" nor a drive is in the system's own form ("/home/u/a.txt"):
// the separator added to it is "/" and the host's length limit does not apply. Nothing here touches the file system
// except RemoveFile.
#include <stdexcept>
#include <string_view>

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace razodira {

namespace {

constexpr std::u16string_view kLongPrefix = u"\\\\?\\";
// Below this many code units a path needs no extended-length prefix.
constexpr std::size_t kMaxPath = 260;
// A file name to delete must leave room for an 8.3 name in its folder.
constexpr std::size_t kMaxDeletePath = 248;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool HasDrive(std::u16string_view p, std::size_t at) { return p.size() >= at + 2 && IsLetter(p[at]) && p[at + 1] == u':'; }

bool HasLongPrefix(std::u16string_view p) { return p.substr(0, kLongPrefix.size()) == kLongPrefix; }

// A character no path may hold.
bool IsRefused(char16_t c) { return c < 0x0020 || c == u'"' || c == u'<' || c == u'>' || c == u'|'; }

bool HoldsRefused(std::u16string_view p) {
    for (const char16_t c : p) {
        if (IsRefused(c)) return true;
    }
    return false;
}

bool IsBlankOnly(const std::u16string& s) { return StripBlanks(s).empty(); }

#ifdef _WIN32
constexpr bool kPosixSystem = false;
#else
constexpr bool kPosixSystem = true;
#endif

// A path of the POSIX system's own form: on POSIX, one with no "\" and no drive.
bool InPosixForm(std::u16string_view p) {
    return kPosixSystem && p.find(u'\\') == std::u16string_view::npos && !HasDrive(p, 0);
}

// The path with a separator at its end, the one of its form.
std::u16string WithDelim(std::u16string path, bool posixForm) {
    if (path.empty() || !IsSeparator(path.back())) path += posixForm ? u'/' : u'\\';
    return path;
}

// The length of the root: "C:" or "C:\", "\", "\\server\share" (without the separator after it), each also after
// the "\\?\" prefix ("\\?\UNC\server\share" for a network root). 0 for a relative path.
std::size_t RootLength(std::u16string_view p) {
    const std::size_t n = p.size();
    const auto networkRoot = [&](std::size_t i) {
        while (i < n && !IsSeparator(p[i])) ++i;  // server
        if (i == n) return n;
        ++i;
        while (i < n && !IsSeparator(p[i])) ++i;  // share
        return i;
    };
    const auto driveRoot = [&](std::size_t i) {
        i += 2;
        if (i < n && IsSeparator(p[i])) ++i;
        return i;
    };
    if (HasLongPrefix(p)) {
        const std::size_t i = kLongPrefix.size();
        const std::u16string_view rest = p.substr(i);
        if (rest.size() >= 4 && (rest[0] == u'U' || rest[0] == u'u') && (rest[1] == u'N' || rest[1] == u'n') &&
            (rest[2] == u'C' || rest[2] == u'c') && IsSeparator(rest[3])) {
            return networkRoot(i + 4);
        }
        if (HasDrive(p, i)) return driveRoot(i);
        return i;
    }
    if (n >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) return networkRoot(2);
    if (HasDrive(p, 0)) return driveRoot(0);
    if (n >= 1 && IsSeparator(p[0])) return 1;
    return 0;
}

std::u16string_view TrimControls(std::u16string_view p) {
    std::size_t first = 0;
    std::size_t last = p.size();
    while (first < last && p[first] <= u' ') ++first;
    while (last > first && p[last - 1] <= u' ') --last;
    return p.substr(first, last - first);
}

}  // namespace

std::u16string AddPathDelim(const std::u16string& s) { return WithDelim(s, InPosixForm(s)); }

std::u16string DirOfPath(const std::u16string& s) {
    if (IsBlankOnly(s)) return {};
    const bool posixForm = InPosixForm(s);
    if ((s.size() >= kMaxPath && !HasLongPrefix(s) && !posixForm) || HoldsRefused(s)) return {};
    const std::u16string_view path = TrimControls(s);
    const std::size_t root = RootLength(path);
    std::size_t last = path.size();
    while (last > 0 && !IsSeparator(path[last - 1])) --last;
    std::u16string_view directory;
    if (last == 0 || last - 1 < root) {
        // No separator beyond the root: the root itself, unless that is all there is.
        directory = root == path.size() ? std::u16string_view() : path.substr(0, root);
    } else {
        directory = path.substr(0, last - 1);
    }
    return WithDelim(std::u16string(directory), posixForm);
}

std::u16string NameOfPath(const std::u16string& s) {
    if (IsBlankOnly(s) || HoldsRefused(s)) return {};
    const std::size_t cut = s.find_last_of(u"\\/:");
    return cut == std::u16string::npos ? s : s.substr(cut + 1);
}

std::u16string ExtOfPath(const std::u16string& s) {
    if (s.empty()) return {};
    if (HoldsRefused(s)) throw std::invalid_argument("path holds a character no path may hold");
    for (std::size_t i = s.size(); i > 0; --i) {
        const char16_t c = s[i - 1];
        if (IsSeparator(c)) break;
        if (c == u'.') return LowerStr(s.substr(i - 1));
    }
    return {};
}

bool RemoveFile(const std::u16string& s) {
    if (s.empty() || IsBlankOnly(s)) return false;
    const bool longForm = HasLongPrefix(s);
    if (s.size() >= kMaxDeletePath && !longForm) return false;
    // The drive part may hold the one ":"; the prefix holds the one "?".
    std::size_t checkFrom = longForm ? kLongPrefix.size() : 0;
    if (HasDrive(s, checkFrom)) checkFrom += 2;
    for (std::size_t i = checkFrom; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u':' || c == u'*' || c == u'?') return false;
    }
    if (HoldsRefused(s)) return false;
    try {
        return platform::DeleteFileAt(s);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace razodira
