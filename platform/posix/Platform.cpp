// POSIX implementation of the platform layer: iconv for the ANSI code page,
// plain file descriptors for files, /proc for the executable's path. The
// user's locale is read into a locale object of our own: the process's
// locale, which belongs to the program that uses the library, is never
// changed.
#include "platform/Platform.h"
#include "platform/Backend.h"
#include "platform/posix/CodeSets.h"
#include "platform/posix/FileCalls.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <wctype.h>

namespace platform {
namespace {

struct Settings {
    locale_t locale = static_cast<locale_t>(0);  // the user's, for case mapping
    int systemCodePage = 1252;
    int codePage = 1252;

    Settings() {
        locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        // A locale the environment names but the system lacks: the C
        // library's own, as setlocale would leave it.
        if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (locale != static_cast<locale_t>(0)) systemCodePage = CodePageOfCodeSet(nl_langinfo_l(CODESET, locale));
        codePage = systemCodePage;
    }
    ~Settings() {
        if (locale != static_cast<locale_t>(0)) freelocale(locale);
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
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

// Paths are the system's bytes: a name that is no UTF-8 comes and goes
// unchanged (Utf8ToUtf16KeepingBytes).
std::string ToNative(const std::u16string& path) { return Utf16ToUtf8KeepingBytes(path); }

std::u16string ErrorText(int error) { return Utf8ToUtf16(std::generic_category().message(error)); }

// The kind of an error, for a program that words it itself.
FailureCause CauseOf(int error) {
    FailureKind kind = FailureKind::System;
    switch (error) {
        case ENOENT:
        case ENOTDIR: kind = FailureKind::NotFound; break;
        case EACCES:
        case EPERM: kind = FailureKind::AccessDenied; break;
        case ETXTBSY:
        case EBUSY: kind = FailureKind::InUse; break;
        case ENOSPC:
        case EDQUOT: kind = FailureKind::DiskFull; break;
        case EFBIG:
        case EOVERFLOW: kind = FailureKind::TooLarge; break;
        case EROFS: kind = FailureKind::WriteProtected; break;
        default: break;
    }
    return {kind, static_cast<std::uint32_t>(error)};
}

// A failure of the system's: its words and their kind.
template <typename Failure>
void Fail(Failure& why, int error) {
    why.reason = ErrorText(error);
    why.cause = CauseOf(error);
}

// Something other than a file stands at a path: a folder, or on POSIX a
// device or a pipe.
template <typename Failure>
void NotAFile(Failure& why, const struct stat& info) {
    const bool folder = S_ISDIR(info.st_mode);
    why.reason = folder ? u"a folder, not a file" : u"not a regular file";
    why.cause = {folder ? FailureKind::Folder : FailureKind::NotRegularFile};
}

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

// Bytes that the C library's tables leave undefined but the Windows
// conversion maps one to one onto a code unit: both builds must read the
// same bytes as the same text, and write it back as the same bytes.
struct TWindowsOnlyByte {
    int codePage;
    unsigned char byte;
    char16_t unit;
};

constexpr TWindowsOnlyByte kWindowsOnlyBytes[] = {
    {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x8F, 0x008F}, {1252, 0x90, 0x0090}, {1252, 0x9D, 0x009D},
    {932, 0x80, 0x0080},  {932, 0xA0, 0xF8F0},  {932, 0xFD, 0xF8F1},  {932, 0xFE, 0xF8F2},  {932, 0xFF, 0xF8F3},
};

// What Windows decodes a Shift-JIS sequence to that names no character; the
// same stands for such a sequence in any other code page.
constexpr char16_t kUndefinedCharacter = 0x30FB;

// The bytes that Windows takes as one undefined character: in Shift-JIS a
// lead byte with a byte of the trail range, which together name no
// character; otherwise one byte.
std::size_t UndefinedSequenceLength(int codePage, const unsigned char* bytes, std::size_t left) {
    if (codePage != 932 || left < 2) return 1;
    const unsigned lead = bytes[0];
    const unsigned trail = bytes[1];
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return isLead && isTrail ? 2 : 1;
}

char16_t UndefinedByteAsUnit(int codePage, unsigned char byte) {
    for (const TWindowsOnlyByte& b : kWindowsOnlyBytes)
        if (b.codePage == codePage && b.byte == byte) return b.unit;
    return kUndefinedCharacter;
}

std::optional<char> UnitAsWindowsOnlyByte(int codePage, char16_t unit) {
    for (const TWindowsOnlyByte& b : kWindowsOnlyBytes)
        if (b.codePage == codePage && b.unit == unit) return static_cast<char>(b.byte);
    return std::nullopt;
}

// Owns a file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    bool ok() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Hands the descriptor on: closing it becomes the new owner's job.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

// Every byte from the current position to the end; errno says why not.
bool ReadAll(int fd, std::string& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// The file's contents become the bytes the source makes, piece by piece;
// false when the source fails or a write does.
bool WritePieces(int fd, const PieceSource& next) {
    std::string piece;
    std::size_t done = 0;
    for (;;) {
        piece.clear();
        if (!next(piece)) return false;
        if (piece.empty()) break;
        for (std::size_t at = 0; at < piece.size();) {
            const ssize_t put = FileCalls().pwrite(fd, piece.data() + at, piece.size() - at, static_cast<off_t>(done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            at += static_cast<std::size_t>(put);
            done += static_cast<std::size_t>(put);
        }
    }
    return ::ftruncate(fd, static_cast<off_t>(done)) == 0;
}

bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Where no new file may be created beside the target: the target's own
// bytes are rewritten, and its old bytes put back if that fails.
bool RewriteInPlace(const std::string& target, const PieceSource& next, WriteFailure& why) {
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    std::string old;
    if (!file.ok() || ::fstat(file.get(), &info) != 0) {
        Fail(why, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        NotAFile(why, info);
        return false;
    }
    if (!ReadAll(file.get(), old)) {
        Fail(why, errno);
        return false;
    }
    if (WritePieces(file.get(), next) && FileCalls().fsync(file.get()) == 0) {
        if (file.Close()) return true;
        Fail(why, errno);
        return false;
    }
    Fail(why, errno);
    WritePieces(file.get(), OnePiece(old));
    FileCalls().fsync(file.get());
    return false;
}

// The new file takes the old one's owner where that may be given (root may);
// anyone else keeps the new file as their own, so the result only informs.
// The mode is set after this, since a change of owner may clear set-id bits.
bool TakeOwner(int fd, const struct stat& old) { return ::fchown(fd, old.st_uid, old.st_gid) == 0; }

// The folder a path lies in.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the target's folder reach the disk; a folder that cannot
// be synced (some file systems refuse) is left to the system.
void SyncFolderOf(const std::string& target) {
    FileDescriptor dir(FileCalls().open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.ok()) FileCalls().fsync(dir.get());
}

// Creates a copy of ours beside the target, for writing, under a name that
// no file has: where the name chosen is taken, another is chosen. A save
// never writes over, nor removes, a file it did not create. `name`
// receives the name; the descriptor, or -1 with errno saying why not.
int CreateSaveCopy(const std::u16string& target, SaveCopy copy, std::string& name) {
    for (int tries = 0; tries < kSaveCopyNameTries; ++tries) {
        name = ToNative(SaveCopyName(target, FileCalls().random(), copy));
        const int fd = FileCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno: EEXIST
}

// Maps each code unit outside the surrogates by the user's locale.
template <typename Map>
std::u16string MapCase(const std::u16string& text, Map map) {
    const locale_t locale = State().locale;
    std::u16string out = text;
    if (locale == static_cast<locale_t>(0)) return out;
    for (auto& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const wint_t mapped = map(static_cast<wint_t>(c), locale);
        if (mapped <= 0xFFFF) c = static_cast<char16_t>(mapped);
    }
    return out;
}

}  // namespace

int AnsiCodePage() { return State().codePage; }

bool SetAnsiCodePage(int codePage) {
    if (codePage == 0) codePage = State().systemCodePage;
    if (codePage != 65001 && !Iconv("UTF-16LE", IconvName(codePage)).ok()) return false;
    State().codePage = codePage;
    return true;
}

struct AnsiDecoder::Session {
    int codePage = AnsiCodePage();
    Iconv cd{"UTF-16LE", IconvName(codePage)};
};

AnsiDecoder::AnsiDecoder() : session_(std::make_unique<Session>()) {}
AnsiDecoder::~AnsiDecoder() = default;

std::optional<std::size_t> AnsiDecoder::Decode(std::string_view bytes, char16_t* out) {
    const int codePage = session_->codePage;
    if (codePage == 65001) return DecodeUtf8(bytes, out);
    const Iconv& cd = session_->cd;
    if (!cd.ok()) return std::nullopt;
    ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);  // a piece starts in the initial state
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = (bytes.size() + 1) * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) return std::nullopt;  // cannot happen: one unit per byte is enough
        // An undefined or cut byte sequence: one unit, as the Windows
        // conversion gives it, then go on after it.
        if (outLeft < sizeof(char16_t)) return std::nullopt;
        const auto* undefined = reinterpret_cast<const unsigned char*>(in);
        const std::size_t length = UndefinedSequenceLength(codePage, undefined, inLeft);
        const char16_t unit = length == 1 ? UndefinedByteAsUnit(codePage, undefined[0]) : kUndefinedCharacter;
        std::memcpy(outPtr, &unit, sizeof unit);
        outPtr += sizeof unit;
        outLeft -= sizeof unit;
        in += length;
        inLeft -= length;
    }
    return static_cast<std::size_t>(reinterpret_cast<char16_t*>(outPtr) - out);
}

std::optional<std::string> EncodeAnsi(std::u16string_view text) {
    const int codePage = AnsiCodePage();
    if (codePage == 65001) return Utf16ToUtf8(text);
    Iconv cd(IconvName(codePage), "UTF-16LE");
    if (!cd.ok()) return std::nullopt;
    std::string out(text.size() * 2 + 16, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const auto grow = [&] {
        const std::size_t used = static_cast<std::size_t>(outPtr - out.data());
        out.resize(out.size() * 2);
        outPtr = out.data() + used;
        outLeft = out.size() - used;
    };
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // A code unit the code page cannot hold becomes its default
        // character, one for each unit (a surrogate pair gives two), as the
        // system's own conversion does.
        if (outLeft < 1) grow();
        char16_t unit;
        std::memcpy(&unit, in, sizeof unit);
        *outPtr++ = UnitAsWindowsOnlyByte(codePage, unit).value_or('?');
        --outLeft;
        in += sizeof unit;
        inLeft -= sizeof unit;
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

ReadingFile::ReadingFile(const std::u16string& path, ReadFailure& why) {
    const std::string native = ToNative(path);
    // Not blocking on a pipe or a device that stands where the file should be.
    FileDescriptor file(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (!file.ok()) {
        const int error = errno;
        const bool notAFile = ::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        why.missing = error == ENOENT || error == ENOTDIR || notAFile;
        if (notAFile) NotAFile(why, info);
        else Fail(why, error);
        return;
    }
    if (::fstat(file.get(), &info) != 0) {
        Fail(why, errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        why.missing = true;
        NotAFile(why, info);
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    handle_ = static_cast<std::uintptr_t>(file.Release());
    open_ = true;
}

ReadingFile::~ReadingFile() {
    if (open_) ::close(static_cast<int>(handle_));
}

bool ReadingFile::Read(char* buffer, std::size_t capacity, std::size_t& got, ReadFailure& why) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer, capacity);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return true;
        }
        if (errno == EINTR) continue;
        Fail(why, errno);
        return false;
    }
}

bool WriteFileBytes(const std::u16string& path, const PieceSource& next, WriteFailure& why) {
    if (path.empty()) {
        why.reason = u"no file name";
        why.cause = {FailureKind::NoFileName};
        return false;
    }
    const std::string target = ToNative(path);
    struct stat old {};
    const bool there = ::stat(target.c_str(), &old) == 0;
    if (there && S_ISDIR(old.st_mode)) {
        NotAFile(why, old);
        return false;
    }
    const bool replacing = there && S_ISREG(old.st_mode);
    // Root passes every access check: the missing write bits are honoured
    // here, as Windows honours the read-only attribute.
    if (replacing && IsReadOnly(old)) {
        why.readOnly = true;
        why.reason = u"marked read-only";
        why.cause = {FailureKind::ReadOnly};
        return false;
    }

    std::string temporary;
    FileDescriptor file(CreateSaveCopy(path, SaveCopy::New, temporary));
    if (!file.ok()) {
        // Only a folder that refuses every new file has the target rewritten
        // in place (no permission to create; immutable); any other failure
        // keeps it as it is.
        const int error = errno;
        if (replacing && (error == EACCES || error == EPERM)) return RewriteInPlace(target, next, why);
        Fail(why, error);
        return false;
    }
    // errno of the first step that fails; the rename below replaces the
    // target in one step, so the target's name always holds the old file or
    // the new one.
    bool ok = WritePieces(file.get(), next);
    if (ok && replacing) {
        TakeOwner(file.get(), old);
        ok = ::fchmod(file.get(), old.st_mode & 07777) == 0;
    }
    // On the disk before it replaces the target: a power cut leaves the old
    // file or the new one, never an empty one.
    ok = ok && FileCalls().fsync(file.get()) == 0;
    int error = ok ? 0 : errno;
    if (!file.Close() && ok) {
        ok = false;
        error = errno;
    }
    if (ok && FileCalls().rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Fail(why, error);
        FileCalls().unlink(temporary.c_str());
        return false;
    }
    // The rename on the disk too before the write counts as done.
    SyncFolderOf(target);
    return true;
}

int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

TFileCalls& FileCalls() {
    static TFileCalls calls;
    return calls;
}

std::uint32_t SystemRandom() {
    std::uint32_t number = 0;
    if (::getrandom(&number, sizeof number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof number)) return number;
    // No random source: the time, the process and a count, mixed, still
    // differ between two savers; a name that is taken is chosen again.
    static std::atomic<std::uint64_t> count{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec)) ^
                      (static_cast<std::uint64_t>(::getpid()) << 32) ^ (count++ * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

std::optional<FileFacts> FactsOf(const std::u16string& path) {
    struct stat info {};
    if (::stat(ToNative(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileFacts{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::vector<std::u16string> FilesNamedAfter(const std::u16string& target) {
    const std::string native = ToNative(target);
    const std::size_t slash = native.rfind('/');
    const std::string prefix = native.substr(slash == std::string::npos ? 0 : slash + 1) + ".~";
    std::vector<std::u16string> files;
    DIR* folder = ::opendir(FolderOf(native).c_str());
    if (folder == nullptr) return files;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix)) files.push_back(target + Utf8ToUtf16KeepingBytes(name.substr(prefix.size() - 2)));
    }
    ::closedir(folder);
    return files;
}

bool MoveCopyOntoTarget(const std::u16string& copy, const std::u16string& target, std::u16string& why,
                        FailureCause& cause) {
    const std::string to = ToNative(target);
    if (FileCalls().rename(ToNative(copy).c_str(), to.c_str()) != 0) {
        const int error = errno;
        why = ErrorText(error);
        cause = CauseOf(error);
        return false;
    }
    SyncFolderOf(to);
    return true;
}

bool RemoveSaveCopy(const std::u16string& copy) {
    return FileCalls().unlink(ToNative(copy).c_str()) == 0 || errno == ENOENT;
}

bool FileExists(const std::u16string& path) {
    if (path.empty()) return false;
    struct stat info {};
    return ::stat(ToNative(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFileAt(const std::u16string& path) {
    if (path.empty()) return false;
    const std::string native = ToNative(path);
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || IsReadOnly(info)) return false;
    return ::unlink(native.c_str()) == 0;
}

std::u16string ExecutablePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return Utf8ToUtf16KeepingBytes(buffer);
}

std::u16string UpperCase(const std::u16string& text) {
    return MapCase(text, [](wint_t c, locale_t locale) { return ::towupper_l(c, locale); });
}

std::u16string LowerCase(const std::u16string& text) {
    return MapCase(text, [](wint_t c, locale_t locale) { return ::towlower_l(c, locale); });
}

bool EscapeKeyDownFromSystem() { return false; }

// The C library's words for an error follow the process's locale, which a
// program may share with others: they are given in no language asked for.
std::optional<std::u16string> SystemErrorWords(std::uint32_t /*error*/, std::u16string_view /*locale*/) {
    return std::nullopt;
}

}  // namespace platform
