// Helpers shared by the test programs: fresh folders, raw file bytes and
// the fixture folder.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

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
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// A file of tests/data.
std::filesystem::path DataFile(const std::string& name);

// UTF-8 literal to UTF-16 (the test sources are UTF-8).
std::u16string U16(const std::string& utf8);
std::string U8(const std::u16string& text);

}  // namespace testing_support
