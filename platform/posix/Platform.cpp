// POSIX implementation of the platform layer: iconv for the ANSI code page,
// plain file descriptors for files, /proc for the executable's path.
#include "platform/Platform.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

namespace platform {
namespace {

struct Settings {
    int systemCodePage = 0;
    int codePage = 0;
    char16_t decimalSeparator = u'.';

    Settings() {
        std::setlocale(LC_ALL, "");
        const std::string codeset = nl_langinfo(CODESET);
        if (codeset == "UTF-8" || codeset == "utf8") systemCodePage = 65001;
        else if (codeset == "SHIFT_JIS" || codeset == "SJIS" || codeset == "CP932" || codeset == "EUC-JP") systemCodePage = 932;
        else systemCodePage = 1252;
        codePage = systemCodePage;
        if (const char* point = nl_langinfo(RADIXCHAR); point && point[0] && !(point[0] & 0x80)) {
            decimalSeparator = static_cast<char16_t>(point[0]);
        }
        // Numbers are never formatted by the C library; only the separator is taken.
        std::setlocale(LC_NUMERIC, "C");
    }
};

Settings& State() {
    static Settings settings;
    return settings;
}

std::string IconvName(int codePage) {
    switch (codePage) {
        case 65001: return "UTF-8";
        case 932: return "CP932";
        case 1252: return "CP1252";
        default: return "CP" + std::to_string(codePage);
    }
}

std::string ToNative(const std::u16string& path) { return Utf16ToUtf8(path); }

class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok()) iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

int AnsiCodePage() { return State().codePage; }

void SetAnsiCodePage(int codePage) { State().codePage = codePage == 0 ? State().systemCodePage : codePage; }

std::u16string DecodeAnsi(std::string_view bytes) {
    if (AnsiCodePage() == 65001) return Utf8ToUtf16(bytes);
    Iconv cd("UTF-16LE", IconvName(AnsiCodePage()));
    if (!cd.ok()) return Utf8ToUtf16(bytes);
    std::u16string out(bytes.size() + 1, u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) break;  // cannot happen: one unit per byte is enough
        // An undefined or cut byte sequence: one replacement, skip one byte.
        if (outLeft < sizeof(char16_t)) break;
        const char16_t replacement = 0x30FB;  // what the system gives for an undefined character
        std::memcpy(outPtr, &replacement, sizeof replacement);
        outPtr += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    out.resize((reinterpret_cast<char16_t*>(outPtr) - out.data()));
    return out;
}

std::string EncodeAnsi(std::u16string_view text) {
    if (AnsiCodePage() == 65001) return Utf16ToUtf8(text);
    Iconv cd(IconvName(AnsiCodePage()), "UTF-16LE");
    if (!cd.ok()) return Utf16ToUtf8(text);
    std::string out(text.size() * 2 + 16, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            const std::size_t used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // A code unit the code page cannot hold becomes its default
        // character, one for each unit (a surrogate pair gives two), as the
        // system's own conversion does.
        if (outLeft < 1) {
            const std::size_t used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        *outPtr++ = '?';
        --outLeft;
        const std::size_t skip = sizeof(char16_t);
        in += skip;
        inLeft -= skip;
    }
    out.resize(outPtr - out.data());
    return out;
}

std::optional<DecodedText> ReadTextFile(const std::u16string& path) {
    if (!FileExists(path)) return std::nullopt;
    const int fd = ::open(ToNative(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return DecodeTextBytes(bytes);
}

bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom) {
    const std::string bytes = EncodeTextLines(lines, utf8Bom);

    const std::string target = ToNative(path);
    const std::string temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t put = ::write(fd, p, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool FileExists(const std::u16string& path) {
    if (path.empty()) return false;
    struct stat info {};
    return ::stat(ToNative(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFileAt(const std::u16string& path) {
    if (!FileExists(path)) return false;
    return ::unlink(ToNative(path).c_str()) == 0;
}

std::u16string ExecutablePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return Utf8ToUtf16(buffer);
}

char16_t DecimalSeparator() { return State().decimalSeparator; }

void SetDecimalSeparator(char16_t separator) { State().decimalSeparator = separator; }

std::u16string UpperCase(const std::u16string& text) {
    std::u16string out = text;
    for (auto& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto mapped = std::towupper(static_cast<wint_t>(c));
        if (mapped <= 0xFFFF) c = static_cast<char16_t>(mapped);
    }
    return out;
}

std::u16string LowerCase(const std::u16string& text) {
    std::u16string out = text;
    for (auto& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto mapped = std::towlower(static_cast<wint_t>(c));
        if (mapped <= 0xFFFF) c = static_cast<char16_t>(mapped);
    }
    return out;
}

bool EscapeKeyDownFromSystem() { return false; }

}  // namespace platform
