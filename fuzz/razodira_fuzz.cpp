// Fuzz target: the razodira inspector as a whole program (inspector::Run).
// The first bytes choose a command line from parts whose roles the target
// knows: the command, --acp, the overrides, render's --after, and what IN
// and OUT are (a file
// holding the remaining bytes, a missing file, a file that cannot be read, a
// folder, a read-only OUT, an OUT in a missing folder, OUT = IN), with an
// optional stray argument taken from the input. No crash, no sanitizer
// report, and never a success after a read or a write that failed: a file
// that cannot be read, a code page the system lacks or an OUT that cannot be
// written must give a non-zero status, and leave OUT as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tools/RazodiraCommands.h"

namespace {

namespace fs = std::filesystem;

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One folder per fuzzing process, removed at exit: in.txt (the input's
// bytes), out.txt, kept.txt (read-only), folder/.
struct TFolder {
    fs::path path;
    TFolder() {
        std::random_device random;
        path = fs::temp_directory_path() / ("t506-razodira-fuzz-" + std::to_string(random()));
        fs::create_directories(path / "folder");
        WriteBytes(path / "kept.txt", kKept);
        fs::permissions(path / "kept.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~TFolder() {
        std::error_code ignored;
        fs::permissions(path / "kept.txt", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    std::u16string File(const char* name) const { return (path / name).u16string(); }
    static constexpr std::string_view kKept = "kept\r\n";
};

const TFolder& Folder() {
    static const TFolder folder;
    return folder;
}

// Reads the choices at the front of the input, one byte each (0 when spent).
class TChoices {
public:
    TChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t NextInteger() {
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) n = (n << 8) | Next();
        return static_cast<std::int32_t>(n);
    }
    std::string_view Rest() const {
        return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_) : std::string_view();
    }
    std::u16string Token() {  // up to 8 bytes as UTF-8
        std::string bytes;
        const unsigned length = Next() % 9;
        for (unsigned k = 0; k < length; ++k) bytes += static_cast<char>(Next());
        return platform::Utf8ToUtf16(bytes);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

enum class InKind { File, Missing, Unreadable, Folder };
enum class OutKind { New, Existing, ReadOnly, MissingFolder, SameAsIn };

std::u16string UnreadablePath() {
#ifdef _WIN32
    return u"";  // not reached: the target is built natively
#else
    return u"/proc/self/mem";  // a regular file whose first read fails
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TFolder& folder = Folder();
    TChoices choices(data, size);
    const unsigned command = choices.Next() % 5;
    const unsigned acp = choices.Next() % 6;
    const auto inKind = static_cast<InKind>(choices.Next() % 4);
    auto outKind = static_cast<OutKind>(choices.Next() % 5);
    const unsigned flags = choices.Next();
    if (inKind == InKind::Unreadable && outKind == OutKind::SameAsIn) outKind = OutKind::Existing;

    std::vector<std::u16string> args;
    bool codePageMissing = false;
    switch (acp) {
        case 1: args = {u"--acp", u"932"}; break;
        case 2: args = {u"--acp", u"1252"}; break;
        case 3: args = {u"--acp", u"65001"}; break;
        case 4: args = {u"--acp", u"12345"}, codePageMissing = true; break;
        case 5: args = {u"--acp", choices.Token()}; break;
        default: break;
    }
    static constexpr const char16_t* kCommands[] = {u"stats", u"dump", u"rewrite", u"render"};
    const bool writes = command == 2 || command == 3;  // rewrite and render write OUT
    args.push_back(command < 4 ? kCommands[command] : choices.Token());
    if (command == 2) {
        if (flags & 1) args.push_back(u"--polylines");
        static constexpr const char16_t* kOverrides[] = {u"--lgrp", u"--lay", u"--col", u"--ltp",
                                                         u"--wid",  u"--mcol", u"--mbs", u"--scol"};
        for (unsigned k = 0; k < ((flags >> 1) & 3); ++k) {
            args.push_back(kOverrides[choices.Next() % 8]);
            args.push_back(platform::Utf8ToUtf16(std::to_string(choices.NextInteger())));
        }
    }

    const std::u16string in = inKind == InKind::File         ? folder.File("in.txt")
                              : inKind == InKind::Missing    ? folder.File("missing.txt")
                              : inKind == InKind::Unreadable ? UnreadablePath()
                                                             : folder.File("folder");
    args.push_back(in);
    if (command == 3 && (flags & 1)) {  // the picture of IN against itself
        args.push_back(u"--after");
        args.push_back(in);
    }
    std::u16string out;
    if (writes) {
        if (command == 3) args.push_back(u"-o");
        switch (outKind) {
            case OutKind::New:
            case OutKind::Existing: out = folder.File("out.txt"); break;
            case OutKind::ReadOnly: out = folder.File("kept.txt"); break;
            case OutKind::MissingFolder: out = folder.File("no-folder/out.txt"); break;
            case OutKind::SameAsIn: out = in; break;
        }
        args.push_back(out);
    }
    if (flags & 8) {  // a stray argument somewhere
        const std::size_t at = choices.Next() % (args.size() + 1);
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), choices.Token());
    }

    WriteBytes(folder.path / "in.txt", choices.Rest());
    std::error_code ignored;
    fs::remove(folder.path / "missing.txt", ignored);
    if (outKind == OutKind::New) fs::remove(folder.path / "out.txt", ignored);
    else WriteBytes(folder.path / "out.txt", "old\r\n");
    const bool outExisted = fs::exists(folder.path / "out.txt");

    std::ostringstream output, errors;
    const int status = inspector::Run(args, output, errors);
    Check(status == inspector::kSuccess || status == inspector::kFailure || status == inspector::kUsageError);

    // A failed read or a code page the system lacks: no success, OUT untouched.
    if (inKind == InKind::Unreadable || codePageMissing) {
        Check(status != inspector::kSuccess);
        Check(outExisted ? ReadBytes(folder.path / "out.txt") == "old\r\n" : !fs::exists(folder.path / "out.txt"));
    }
    // A write that cannot succeed: no success.
    if (writes && (outKind == OutKind::ReadOnly || outKind == OutKind::MissingFolder ||
                   (outKind == OutKind::SameAsIn && inKind == InKind::Folder))) {
        Check(status != inspector::kSuccess);
    }
    // A success of rewrite leaves a readable OUT, of render a picture.
    if (command == 2 && status == inspector::kSuccess) Check(platform::ReadTextFile(out).has_value());
    if (command == 3 && status == inspector::kSuccess) {
        const std::string svg = ReadBytes(fs::path(out));
        Check(svg.starts_with("<?xml") && svg.ends_with("</svg>\n"));
    }
    // The read-only file is kept, whatever happened.
    Check(ReadBytes(folder.path / "kept.txt") == TFolder::kKept);
    Check(!fs::exists(folder.path / "no-folder"));
    return 0;
}
