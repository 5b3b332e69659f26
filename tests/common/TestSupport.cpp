#include "tests/common/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/Platform.h"
#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#endif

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

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

std::optional<fs::path> ImmutableFolder(const std::string& name) {
    const char* root = std::getenv("T506_IMMUTABLE_FOLDERS");
    if (root == nullptr) return std::nullopt;
#ifdef _WIN32
    const fs::path folder = fs::path(std::string("Z:") + root) / name;  // the Linux root under Wine
#else
    const fs::path folder = fs::path(root) / name;
#endif
    if (!fs::exists(folder / "kept.txt")) return std::nullopt;
    // The fixture could not protect it if a new file can be created there.
    const fs::path probe = folder / "probe.txt";
    if (std::ofstream(probe).is_open()) {
        std::error_code ignored;
        fs::remove(probe, ignored);
        return std::nullopt;
    }
    return folder;
}

#ifdef _WIN32
namespace {

// A clock on which every pause ends at once: a reader waits out a hold for
// about 3 s of it, which takes no time.
std::atomic<ULONGLONG> quickClock{0};
ULONGLONG WINAPI QuickTicks() { return quickClock.load(); }
void WINAPI QuickSleep(DWORD ms) { quickClock += ms; }

}  // namespace
#endif

UnreadableFile::UnreadableFile(const fs::path& folder, const std::string& name) : path_(folder / name) {
#ifdef _WIN32
    WriteBytes(path_, "\xEF\xBB\xBFlg2\r\nly5\r\n");
    writer_.open(path_, std::ios::binary | std::ios::app);
    // Readers wait out the hold, on the quick clock, and then give up.
    platform::FileCalls().tickCount = &QuickTicks;
    platform::FileCalls().sleep = &QuickSleep;
#else
    fs::create_symlink("/proc/self/mem", path_);  // a regular file whose first read fails
#endif
}

UnreadableFile::~UnreadableFile() {
#ifdef _WIN32
    platform::FileCalls().tickCount = platform::TFileCalls{}.tickCount;
    platform::FileCalls().sleep = platform::TFileCalls{}.sleep;
#endif
}

void MarkReadOnly(const fs::path& path) {
    // On Windows the C library sets the read-only attribute for this.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

bool IsReadOnly(const fs::path& path) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (fs::status(path).permissions() & write) == fs::perms::none;
}

std::u16string U16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

std::string U8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

}  // namespace testing_support
