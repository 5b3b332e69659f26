// Helpers shared by the test programs: the one skip that passes, fresh
// folders, raw file bytes and the fixture folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Skips the rest of a test for a fact of the platform it runs on, which the
// test names: SKIP_FOR_PLATFORM("file sharing modes are a Windows matter").
// The only skip the test programs let pass (tests/common/TestMain.cpp): a
// test skipped for anything else (a tool, a locale or a setting this machine
// lacks) fails.
#define SKIP_FOR_PLATFORM(fact) GTEST_SKIP() << testing_support::kPlatformFact << (fact)
inline constexpr char kPlatformFact[] = "a fact of the platform: ";

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder, in the form the library takes.
    std::u16string File(const std::string& name) const;

private:
    std::filesystem::path path_;
};

std::u16string ToU16Path(const std::filesystem::path& path);
// The names of what a folder holds, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder);
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// A file of tests/data.
std::filesystem::path DataFile(const std::string& name);

// A folder prepared by the immutable-folders fixture (tests/CMakeLists.txt)
// in which existing files may be rewritten but no file may be created; it
// holds "kept.txt" = "old\r\n". Nothing when the test runs without the
// fixture or the system could not make the folder so: the tests that need
// one then fail, saying why (kNoImmutableFolder).
std::optional<std::filesystem::path> ImmutableFolder(const std::string& name);
inline constexpr char kNoImmutableFolder[] =
    "no folder that refuses new files: the immutable-folders fixture makes one with chattr +i (e2fsprogs, "
    "installed by scripts/install-deps.sh), which needs root and a file system that keeps the flag (ext4 does); "
    "run the test through ctest, which sets the fixture up";

// A file that exists and cannot be read, and how the test makes it so: on
// POSIX a regular file whose read fails (the test runs as root, whom no
// permission bit holds back); on Windows a file another handle holds open
// for writing, for as long as the returned object lives, while the platform
// layer waits for holds on a clock that takes no time.
class UnreadableFile {
public:
    // The file is `name` in `folder` (on POSIX a link to such a file).
    explicit UnreadableFile(const std::filesystem::path& folder, const std::string& name = "held.txt");
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream writer_;  // Windows: the other handle, open for writing
};

// Marks a file read-only (Windows: the read-only attribute; POSIX: no write
// permission bit) and tells whether it is.
void MarkReadOnly(const std::filesystem::path& path);
bool IsReadOnly(const std::filesystem::path& path);

// All bytes of a literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// UTF-8 literal to UTF-16 (the test sources are UTF-8).
std::u16string U16(const std::string& utf8);
std::string U8(const std::u16string& text);

}  // namespace testing_support
