// Paths: folder, name and extension parts, and removing a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/common/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::U8;

#ifdef _WIN32
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif
// The separator a path with neither "\\" nor a drive gets: the system's own.
const std::u16string kOwn = kPosix ? u"/" : u"\\";

TEST(Paths, AddPathDelim) {
    EXPECT_EQ(AddPathDelim(u""), kOwn);
    EXPECT_EQ(AddPathDelim(u"C:\\dir"), u"C:\\dir\\");
    EXPECT_EQ(AddPathDelim(u"C:\\dir\\"), u"C:\\dir\\");
    EXPECT_EQ(AddPathDelim(u"C:\\dir/"), u"C:\\dir/");
    EXPECT_EQ(AddPathDelim(u"C:"), u"C:\\");
    EXPECT_EQ(AddPathDelim(u"C:/dir"), u"C:/dir\\");  // a drive: the host's form
    EXPECT_EQ(AddPathDelim(u"dir\\sub"), u"dir\\sub\\");
    EXPECT_EQ(AddPathDelim(u"/home/u/t506"), u"/home/u/t506" + kOwn);
}

// On POSIX a folder read from the system ("/home/u/...") keeps its own
// separator and is not held to the host's length limit; on Windows such a
// path is one of the host's form like any other.
TEST(Paths, FolderOfAPathInTheSystemsForm) {
    struct Case {
        std::u16string path;
        std::u16string dir;
    };
    const std::u16string deep = u"/home/u/" + std::u16string(300, u'a');
    const Case cases[] = {
        {u"/home/u/t506/t506", u"/home/u/t506" + kOwn},
        {u"/home/u/図面/JWC_TEMP.TXT", u"/home/u/図面" + kOwn},
        {u"/t506", u"/"},
        {u"t506", kOwn},
        {u"sub/t506", u"sub" + kOwn},
        {deep + u"/t506", kPosix ? deep + u"/" : u""},
    };
    for (const Case& c : cases) EXPECT_EQ(U8(DirOfPath(c.path)), U8(c.dir)) << U8(c.path);
}

TEST(Paths, DirNameAndExtensionParts) {
    struct Case {
        std::u16string path;
        std::u16string dir;
        std::u16string name;
        std::u16string ext;
    };
    const std::u16string longName(300, u'a');
    const Case cases[] = {
        {u"C:\\dir\\a.jwf", u"C:\\dir\\", u"a.jwf", u".jwf"},
        {u"C:\\dir\\", u"C:\\dir\\", u"", u""},
        {u"C:\\a.jwf", u"C:\\", u"a.jwf", u".jwf"},
        {u"C:\\", u"\\", u"", u""},
        {u"C:", u"\\", u"", u""},
        {u"C:file.TXT", u"C:\\", u"file.TXT", u".txt"},
        {u"a.jwf", kOwn, u"a.jwf", u".jwf"},
        {u"\\file", u"\\", u"file", u""},
        {u"\\", u"\\", u"", u""},
        {u"C:/dir/sub/a.b.Jwf", u"C:/dir/sub\\", u"a.b.Jwf", u".jwf"},
        {u"C:\\x.d\\file", u"C:\\x.d\\", u"file", u""},
        {u"C:\\x\\A.JWF", u"C:\\x\\", u"A.JWF", u".jwf"},
        {u"file.", kOwn, u"file.", u"."},
        {u"dir\\sub\\f", u"dir\\sub\\", u"f", u""},
        {u"\\\\server\\share", u"\\", u"share", u""},
        {u"\\\\server\\share\\", u"\\\\server\\share\\", u"", u""},
        {u"\\\\server\\share\\f.txt", u"\\\\server\\share\\", u"f.txt", u".txt"},
        {u"\\\\server\\share\\d\\f.txt", u"\\\\server\\share\\d\\", u"f.txt", u".txt"},
        {u"\\\\?\\C:\\dir\\f.txt", u"\\\\?\\C:\\dir\\", u"f.txt", u".txt"},
        {u"\\\\?\\C:\\f.txt", u"\\\\?\\C:\\", u"f.txt", u".txt"},
        {u"\\\\?\\UNC\\server\\share\\f", u"\\\\?\\UNC\\server\\share\\", u"f", u""},
        {u"  C:\\dir\\a.jwf  ", u"C:\\dir\\", u"a.jwf  ", u".jwf  "},  // the folder is taken from the trimmed text
        {u"C:\\dir*\\a?.jwf", u"C:\\dir*\\", u"a?.jwf", u".jwf"},       // wildcards are no refused characters here
        {u"C:\\データ\\図面.JWW", u"C:\\データ\\", u"図面.JWW", u".jww"},
        // Blank texts have no parts.
        {u"", u"", u"", u""},
        {u"   ", u"", u"", u""},
        {u"\u3000", u"", u"", u""},  // U+3000, the ideographic (full-width) space
        // 260 units or more need the extended-length prefix; only the folder part refuses.
        {u"C:\\" + longName + u"\\f.txt", u"", u"f.txt", u".txt"},
        {u"\\\\?\\C:\\" + longName + u"\\f.txt", u"\\\\?\\C:\\" + longName + u"\\", u"f.txt", u".txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(DirOfPath(c.path)), U8(c.dir)) << U8(c.path);
        EXPECT_EQ(U8(NameOfPath(c.path)), U8(c.name)) << U8(c.path);
        EXPECT_EQ(U8(ExtOfPath(c.path)), U8(c.ext)) << U8(c.path);
    }
    // Just below and at the limit.
    const std::u16string below = u"C:\\" + std::u16string(252, u'a') + u".txt";  // 259 units
    ASSERT_EQ(below.size(), 259u);
    EXPECT_EQ(DirOfPath(below), u"C:\\");
    EXPECT_EQ(DirOfPath(below + u"x"), u"");
}

TEST(Paths, RefusedCharacters) {
    for (const std::u16string& path : {std::u16string(u"C:\\a\"b.txt"), std::u16string(u"C:\\a<b.txt"),
                                       std::u16string(u"C:\\a>b.txt"), std::u16string(u"C:\\a|b.txt"),
                                       std::u16string(u"C:\\a\tb.txt"), std::u16string(u"\x1F" u"a.txt"),
                                       std::u16string(u"C:\\a\0b.txt", 11), std::u16string(u" a.txt\n")}) {
        EXPECT_EQ(DirOfPath(path), u"") << U8(path);
        EXPECT_EQ(NameOfPath(path), u"") << U8(path);
        EXPECT_THROW(ExtOfPath(path), std::invalid_argument) << U8(path);
    }
    EXPECT_EQ(ExtOfPath(u""), u"");  // the empty text is no error
}

TEST(Paths, RemoveFileDeletesOnlyAFileItMayTouch) {
    const testing_support::TempDir dir;
    const std::u16string file = dir.File("drawing.txt");
    testing_support::WriteBytes(dir.path() / "drawing.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");

    EXPECT_TRUE(FileThere(file));
    EXPECT_FALSE(FileThere(dir.File("folder")));  // a folder is no file
    EXPECT_FALSE(FileThere(u""));

    struct Refused {
        std::u16string path;
        const char* why;
    };
    const Refused refused[] = {
        {u"", "empty"},
        {u"   ", "blank"},
        {file + u"*", "wildcard"},
        {file + u"?", "wildcard"},
        {file + u"|", "refused character"},
        {file + u"\"", "refused character"},
        {file + u":stream", "colon after the drive"},
        {dir.File(std::string(260, 'a')), "too long"},
        {dir.File("missing.txt"), "no such file"},
        {dir.File("nowhere/drawing.txt"), "no such folder"},
        {dir.File("folder"), "a folder"},
    };
    for (const Refused& r : refused) EXPECT_FALSE(RemoveFile(r.path)) << r.why << ": " << U8(r.path);
    EXPECT_TRUE(FileThere(file));

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileThere(file));
    EXPECT_FALSE(RemoveFile(file));  // already gone
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
}

}  // namespace
