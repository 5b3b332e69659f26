#include "tests/common/TestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/Platform.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::random_device random;
    path_ = fs::temp_directory_path() /
            ("t506-test-" + std::to_string(stamp) + "-" + std::to_string(random()) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::u16string TempDir::File(const std::string& name) const { return ToU16Path(path_ / name); }

std::u16string ToU16Path(const fs::path& path) { return path.u16string(); }

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path DataFile(const std::string& name) {
#ifdef _WIN32
    // Under Wine the Linux root is drive Z:.
    return fs::path("Z:" T506_TEST_DATA_DIR) / name;
#else
    return fs::path(T506_TEST_DATA_DIR) / name;
#endif
}

std::u16string U16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

std::string U8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

}  // namespace testing_support
