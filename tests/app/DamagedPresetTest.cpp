// A preset file that is not whole at start (cut short, holding a NUL, its
// mark dropped by an editor) loses nothing silently: it is read as far as it
// goes, the user hears which pages could not be read, and the file is kept
// aside before OK replaces it. Something other than a file under the names
// of the two files is named at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WriteLimit.h"
#include "util/MyFunc.h"

using form_testing::FormInFolder;
using form_testing::Lines;
using testing_support::ReadBytes;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

namespace fs = std::filesystem;

constexpr int kPresetLines = 5467;
const std::string kMark = "\xEF\xBB\xBF";

// Every text of a whole preset file as t506 writes it: the header, then per
// page "p<page>-<slot>", UTF-8 after the mark, CR LF after each line.
std::string WholePreset() {
    std::string text = kMark + Lines({"60", "40", "520", "360", "200", "C:\\jw\\a.jwf", "2"});
    for (int page = 1; page <= 20; ++page) {
        for (int slot = 0; slot < 273; ++slot) text += "p" + std::to_string(page) + "-" + std::to_string(slot) + "\r\n";
    }
    return text;
}

// Where the bytes of `text` hold the line (counted from 1) `line`.
std::size_t LineStart(const std::string& text, int line) {
    std::size_t at = 0;
    for (int n = 1; n < line; ++n) at = text.find("\r\n", at) + 2;
    return at;
}

std::vector<fs::path> DamagedCopies(const FormInFolder& f) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(f.dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("t506.dat.~") && name.ends_with(".damaged")) copies.push_back(entry.path());
    }
    return copies;
}

bool Holds(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

std::size_t LineEnds(const std::string& bytes) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) ends += bytes[i] == '\r' && bytes[i + 1] == '\n';
    return ends;
}

}  // namespace

// A file cut short is read up to where it ends; the first page not read
// whole and every one after it are named, the file is kept aside under a
// name of the save copies' form that no recovery takes, and OK saves the
// pages shown in its place. The next start finds a whole file and says
// nothing; the copy stays for the user.
TEST(DamagedPreset, ACutFileIsReadAsFarAsItGoesToldAndKeptAside) {
    const std::string whole = WholePreset();
    struct Case {
        const char* what;
        std::string bytes;
        int firstUnreadPage;
        bool partly;
        std::u16string told;  // what the warning says of the pages
    };
    const std::size_t page5Layer3 = LineStart(whole, 8 + 4 * 273 + 17 + 3);
    const Case cases[] = {
        {"cut inside a name of page 5", whole.substr(0, page5Layer3 + 2), 5, true,
         u"ページ ⑤～⑳ を読み込めませんでした（⑤ は途中まで読み込みました）。"},
        {"cut at the end of page 2's last line", whole.substr(0, LineStart(whole, 8 + 2 * 273)), 3, false,
         u"ページ ③～⑳ を読み込めませんでした。"},
        {"cut in the header", whole.substr(0, LineStart(whole, 4) + 1), 1, false,
         u"ページ ①～⑳ を読み込めませんでした。"},
        {"cut at half its bytes", whole.substr(0, whole.size() / 2), 11, true,
         u"ページ ⑪～⑳ を読み込めませんでした（⑪ は途中まで読み込みました）。"},
        {"only the last line's end missing", whole.substr(0, whole.size() - 2), 20, true,
         u"ページ ⑳ を読み込めませんでした（⑳ は途中まで読み込みました）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        WriteBytes(f.Exchange(), kMark + "hq\r\n");
        WriteBytes(f.Preset(), c.bytes);
        f.form.FormShow();

        const TPresetDamage& damage = f.form.DatFileDamage;
        EXPECT_TRUE(damage.damaged);
        EXPECT_EQ(damage.firstUnreadPage, c.firstUnreadPage);
        EXPECT_EQ(damage.firstPartlyRead, c.partly);
        // What was there is read.
        if (c.firstUnreadPage > 1) {
            EXPECT_EQ(f.form.Fmw, 520);
            EXPECT_EQ(f.form.LayN, 2);
            EXPECT_EQ(f.form.LayTbl[c.firstUnreadPage - 1].lay[255],
                      U16("p" + std::to_string(c.firstUnreadPage - 1) + "-272"));
        }
        if (c.firstUnreadPage == 5) {
            EXPECT_EQ(f.form.LayTbl[5].lay[2], u"p5-19");
            EXPECT_EQ(f.form.LayTbl[5].lay[3], u"p5");  // as far as the line went
            EXPECT_TRUE(f.form.LayTbl[5].lay[4].empty());
        }
        if (c.firstUnreadPage < 20) {
            EXPECT_TRUE(f.form.LayTbl[20].lay[255].empty());
        }

        // Kept aside, byte for byte, and named to the user.
        const std::vector<fs::path> copies = DamagedCopies(f);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), c.bytes);
        const std::string copyName = copies[0].filename().string();
        EXPECT_EQ(copyName.size(), std::string("t506.dat.~12345678.damaged").size()) << copyName;
        EXPECT_EQ(damage.keptAs, testing_support::ToU16Path(copies[0]));
        ASSERT_EQ(f.host.warningCount, 1);
        const std::u16string& said = f.host.lastWarningText;
        EXPECT_EQ(f.host.lastWarningTitle, u"警告");
        EXPECT_TRUE(said.starts_with(u"保存されているページ（t506.dat）のファイルが壊れていました。")) << U8(said);
        EXPECT_TRUE(Holds(said, c.told)) << U8(said);
        EXPECT_TRUE(Holds(said, u"元のファイルは " + U16(copyName) + u" という名前で、同じフォルダーに残しました。"))
            << U8(said);

        // OK saves the pages shown; the copy stays.
        f.form.Button1.Click();
        const std::string saved = ReadBytes(f.Preset());
        EXPECT_EQ(LineEnds(saved), static_cast<std::size_t>(kPresetLines));
        EXPECT_EQ(ReadBytes(copies[0]), c.bytes);

        FormInFolder again;
        fs::copy_file(f.Preset(), again.Preset());
        fs::copy_file(copies[0], again.dir.path() / copies[0].filename());
        WriteBytes(again.Exchange(), kMark + "hq\r\n");
        again.form.FormShow();
        EXPECT_FALSE(again.form.DatFileDamage.damaged);
        EXPECT_EQ(again.host.warningCount, 0);
        EXPECT_EQ(DamagedCopies(again).size(), 1u);
    }
}

// A NUL is a character of its line, never the end of the file: the pages
// after it are read. The tool never writes one, so the file is damaged: the
// NUL is left out, the pages that held one are named, and the file is kept.
TEST(DamagedPreset, ANulEndsNothingAndIsLeftOutOfItsText) {
    std::string bytes = WholePreset();
    const std::string comment2 = "p2-0";
    bytes.replace(bytes.find("\r\n" + comment2 + "\r\n") + 2, comment2.size(), std::string("co\0mment", 8));
    const std::string layer7 = "p7-100";
    bytes.replace(bytes.find("\r\n" + layer7 + "\r\n") + 2, layer7.size(), std::string("\0\0", 2));
    FormInFolder f;
    WriteBytes(f.Exchange(), kMark + "hq\r\n");
    WriteBytes(f.Preset(), bytes);
    f.form.FormShow();

    EXPECT_EQ(f.form.LayTbl[2].Comment, u"comment");
    EXPECT_TRUE(f.form.LayTbl[7].lay[100 - 17].empty());
    EXPECT_EQ(f.form.LayTbl[3].Comment, u"p3-0");
    EXPECT_EQ(f.form.LayTbl[20].lay[255], u"p20-272");
    const TPresetDamage& damage = f.form.DatFileDamage;
    EXPECT_TRUE(damage.damaged);
    EXPECT_EQ(damage.firstUnreadPage, 0);
    EXPECT_EQ(damage.pagesWithNul, (std::vector<std::int32_t>{2, 7}));
    ASSERT_EQ(DamagedCopies(f).size(), 1u);
    EXPECT_EQ(ReadBytes(DamagedCopies(f)[0]), bytes);
    const std::u16string& said = f.host.lastWarningText;
    EXPECT_TRUE(Holds(said, u"\r\nページ ②、⑦ に t506 が書かない文字（NUL）があったため、その文字を取り除いて開きます。"))
        << U8(said);
    EXPECT_FALSE(Holds(said, u"読み込めませんでした"));

    f.form.Button1.Click();
    EXPECT_EQ(ReadBytes(f.Preset()).find('\0'), std::string::npos);
    EXPECT_EQ(LineEnds(ReadBytes(f.Preset())), static_cast<std::size_t>(kPresetLines));
}

// Started again and again on the same damaged file (closed by Cancel each
// time), the tool keeps one copy of it; other damage gets a copy of its own.
// An empty file is told of, and nothing is kept of it.
TEST(DamagedPreset, TheSameBytesAreKeptOnceAndAnEmptyFileNotAtAll) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kMark + "hq\r\n");
    const std::string first = WholePreset().substr(0, 4000);
    const std::string second = WholePreset().substr(0, 5000);
    for (const std::string* bytes : {&first, &first, &second, &second}) {
        WriteBytes(f.Preset(), *bytes);
        controls::THeadlessHost host;
        TForm1 run{host, f.dir.File("t506.exe")};
        run.FormShow();
        run.Button2.Click();
        EXPECT_TRUE(host.closed);
    }
    const std::vector<fs::path> copies = DamagedCopies(f);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> kept{ReadBytes(copies[0]), ReadBytes(copies[1])};
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(kept, (std::vector<std::string>{first, second}));

    for (const std::string& empty : {std::string(), kMark}) {
        FormInFolder g;
        WriteBytes(g.Exchange(), kMark + "hq\r\n");
        WriteBytes(g.Preset(), empty);
        g.form.FormShow();
        EXPECT_TRUE(g.form.DatFileDamage.damaged);
        EXPECT_TRUE(g.form.DatFileDamage.empty);
        EXPECT_TRUE(DamagedCopies(g).empty());
        EXPECT_EQ(g.host.lastWarningText, u"保存されているページ（t506.dat）は空のファイルでした。ページは空のまま開きます。");
        g.form.StringGrid1.UserEdited(1, 0, u"named");
        g.form.Button1.Click();
        EXPECT_EQ(LineEnds(ReadBytes(g.Preset())), static_cast<std::size_t>(kPresetLines));
    }
}

// Where the copy cannot be written at start (the disk full), the user hears
// why; OK tries again first, and does not replace the damaged file while
// there is no copy of it: it asks, and 戻る goes back with nothing lost. Once
// a copy can be made, OK keeps it and saves.
TEST(DamagedPreset, TheDamagedFileIsNotReplacedBeforeACopyOfItIsKept) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kMark + "hq\r\n");
    const std::string damaged = WholePreset().substr(0, 20000);
    WriteBytes(f.Preset(), damaged);
    {
        testing_support::FileSizeLimit diskFull(1000);
        ASSERT_TRUE(diskFull.active());
        f.form.FormShow();
    }
    EXPECT_TRUE(DamagedCopies(f).empty());
    const std::u16string said = f.host.lastWarningText;
    EXPECT_TRUE(Holds(said, u"元のファイルを別の名前で残せませんでした。\r\n（理由: ")) << U8(said);
    EXPECT_TRUE(Holds(said, u"［ＯＫ］を押したときにもう一度試します。残せるまで t506.dat は書き換えません。")) << U8(said);

    f.form.StringGrid1.UserEdited(1, 0, u"named");
    f.host.answers.push_back(u"戻る");
    {
        testing_support::FileSizeLimit diskFull(1000);
        f.form.Button1.Click();
    }
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_TRUE(f.host.questions[0].text.starts_with(
        u"壊れていたページのファイル（t506.dat）を別の名前で残せないため、ページを保存できませんでした。\r\n（理由: "))
        << U8(f.host.questions[0].text);
    EXPECT_FALSE(f.host.closed);
    EXPECT_EQ(ReadBytes(f.Preset()), damaged);
    EXPECT_EQ(ReadBytes(f.Exchange()), kMark + "hq\r\n");

    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    ASSERT_EQ(DamagedCopies(f).size(), 1u);
    EXPECT_EQ(ReadBytes(DamagedCopies(f)[0]), damaged);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
}

// t506 has written its preset file in UTF-8 with the mark in every version:
// a file whose mark an editor dropped is read as UTF-8 wherever its bytes are
// UTF-8 (a character cut by the file's end included), and only one that is
// not in the ANSI code page (an editor saved it so). None of them is damage.
TEST(DamagedPreset, WithoutTheMarkUtf8IsReadAsUtf8AndAnythingElseInTheAnsiCodePage) {
    const form_testing::ScopedCodePage shiftJis(932);
    ASSERT_TRUE(shiftJis.ok());
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string name;  // group 0 of page 1
    };
    const std::string header = Lines({"1", "2", "480", "320", "5", "", "1", "comment"});
    const Case cases[] = {
        {"UTF-8 without the mark", header + "\xE6\x9C\xAB\xE5\xB0\xBE\r\n", u"末尾"},
        {"UTF-8 with the mark", kMark + header + "\xE6\x9C\xAB\xE5\xB0\xBE\r\n", u"末尾"},
        {"Shift-JIS, as an editor saves it", header + "\x96\x96\x94\xF6\r\n", u"末尾"},
        {"UTF-8 cut inside its last character", header + "\xE6\x9C\xAB\xE5\xB0", u"末\uFFFD"},
        {"plain ASCII", header + "wall\r\n", u"wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        f.form.DatFile = f.dir.File("t506.dat");
        WriteBytes(f.Preset(), c.bytes);
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.LayTbl[1].lgp[0], c.name) << U8(f.form.LayTbl[1].lgp[0]);
        EXPECT_EQ(f.form.LayTbl[1].Comment, u"comment");
    }
}

// A folder (or, on POSIX, a device) standing where the exchange file or the
// preset file should be is named at start, as such: not as a missing file
// with advice about the .bat. OK then asks, with the reason in Japanese, and
// 終了 writes nothing.
TEST(FilesAtStart, AFolderUnderAFilesNameIsNamedAtStart) {
    struct Case {
        const char* what;
        bool exchangeFolder;
        std::u16string told;
        std::u16string asked;
    };
    const Case cases[] = {
        {"a folder named JWC_TEMP.TXT", true,
         u"交換ファイル（JWC_TEMP.TXT）を読み込めませんでした。\r\n（理由: ファイルではなく、同じ名前のフォルダーがあります）",
         u"交換ファイル（JWC_TEMP.TXT）を読み込めないため、レイヤ名を書き込めません。\r\n"
         u"（理由: ファイルではなく、同じ名前のフォルダーがあります）"},
        {"a folder named t506.dat", false,
         u"ページを保存するファイル（t506.dat）の名前で、フォルダーがあります。保存されているページはないものとして開きます。\r\n"
         u"［ＯＫ］でページを保存するには、このフォルダーの名前を変えるか、ほかの場所に移してください。",
         u"ページ（t506.dat）を保存できませんでした。\r\n（理由: ファイルではなく、同じ名前のフォルダーがあります）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        if (c.exchangeFolder) fs::create_directory(f.Exchange());
        else WriteBytes(f.Exchange(), kMark + "hq\r\n");
        if (!c.exchangeFolder) fs::create_directory(f.Preset());
        f.form.FormShow();
        ASSERT_EQ(f.host.warningCount, 1);
        EXPECT_EQ(f.host.lastWarningText.rfind(c.told, 0), 0u) << U8(f.host.lastWarningText);
        EXPECT_FALSE(f.form.DatFileUnreadable);
        EXPECT_EQ(f.form.LabelM.Text(), u"");  // no word of a missing file

        f.form.StringGrid1.UserEdited(1, 0, u"named");
        f.host.answers.push_back(u"終了");
        f.form.Button1.Click();
        ASSERT_EQ(f.host.questions.size(), 1u);
        EXPECT_EQ(f.host.questions[0].text.rfind(c.asked, 0), 0u) << U8(f.host.questions[0].text);
        EXPECT_TRUE(f.host.closed);
        EXPECT_TRUE(fs::is_directory(c.exchangeFolder ? f.Exchange() : f.Preset()));
        if (!c.exchangeFolder) {
            EXPECT_NE(ReadBytes(f.Exchange()).find("\r\nlgnnamed\r\n"), std::string::npos);
        }
    }
}
