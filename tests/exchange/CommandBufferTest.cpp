// The command buffer, the layer selections with their repeat suppression and
// the writing of the exchange file in both encodings.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WriteLimit.h"
#include "util/MyFunc.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

std::vector<std::u16string> Buffer(const TJGdata& jg) {
    return std::vector<std::u16string>(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
}

// Runs a test body with a given ANSI code page, restoring the system's after.
class ScopedCodePage {
public:
    explicit ScopedCodePage(int codePage) { platform::SetAnsiCodePage(codePage); }
    ~ScopedCodePage() { platform::SetAnsiCodePage(0); }
};

}  // namespace

TEST(CommandBuffer, LayerSelectionsWriteOnlyWhatChangesTheHostsState) {
    struct Case {
        const char* what;
        std::function<void(TJGdata&)> calls;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"first group selection is written though 0 is current", [](TJGdata& jg) { jg.S_LGrp(0); jg.S_LGrp(0); },
         {u"lg0"}},
        {"repeated layer is suppressed", [](TJGdata& jg) { jg.S_LGrp(3); jg.S_Lay(2); jg.S_Lay(2); }, {u"lg3", u"ly2"}},
        {"a written group forces the next layer",
         [](TJGdata& jg) { jg.S_LGrp(3); jg.S_Lay(2); jg.S_LGrp(4); jg.S_Lay(2); }, {u"lg3", u"ly2", u"lg4", u"ly2"}},
        {"the same group again writes nothing",
         [](TJGdata& jg) { jg.S_LGrp(3); jg.S_Lay(2); jg.S_LGrp(3); jg.S_Lay(2); }, {u"lg3", u"ly2"}},
        {"upper-case hexadecimal digits", [](TJGdata& jg) { jg.S_LGrp(10); jg.S_Lay(15); }, {u"lgA", u"lyF"}},
        {"no range test: 16 and -1", [](TJGdata& jg) { jg.S_LGrp(16); jg.S_Lay(-1); }, {u"lg10", u"lyFFFFFFFF"}},
        {"a first layer selection without a group", [](TJGdata& jg) { jg.S_Lay(0); jg.S_Lay(0); }, {u"ly0"}},
        {"comment lines are always written", [](TJGdata& jg) { jg.S_Comment(u""); jg.S_Comment(u"a b"); },
         {u"h#", u"h#a b"}},
        {"lines are stored unchanged", [](TJGdata& jg) { jg.SendMem(u"ch 0 0 1 0 \"say \"hi\""); jg.SendMem(u" x "); },
         {u"ch 0 0 1 0 \"say \"hi\"", u" x "}},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        jg.S_Init();
        c.calls(jg);
        EXPECT_EQ(Buffer(jg), c.lines) << c.what;
    }
}

TEST(CommandBuffer, InitResetsTheSelectionsButNotTheBuffer) {
    TJGdata jg;
    jg.S_Init();
    jg.S_LGrp(3);
    jg.S_Lay(2);
    jg.S_Init();
    EXPECT_EQ(jg.*A::w_LGrp, 0);
    EXPECT_TRUE(jg.*A::w_FlgLGrp);
    jg.S_LGrp(0);
    EXPECT_EQ(Buffer(jg), (std::vector<std::u16string>{u"lg3", u"ly2", u"lg0"}));
}

TEST(CommandBuffer, GrowsInBlocksOfAThousandAndStopDiscardsEverything) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) jg.SendMem(u"line " + std::u16string(1, u'a' + i % 26));
    EXPECT_EQ(jg.t_Mem.size(), 1000u);
    jg.SendMem(u"last");
    EXPECT_EQ(jg.t_MemN, 1001);
    EXPECT_EQ(jg.t_Mem.size(), 2000u);
    EXPECT_EQ(jg.t_Mem[0], u"line a");
    EXPECT_EQ(jg.t_Mem[999], u"line l");
    EXPECT_EQ(jg.t_Mem[1000], u"last");

    jg.S_LGrp(5);
    jg.StopRazOdira();
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_TRUE(jg.t_Mem.empty());
    jg.S_LGrp(5);  // the writer state survives the stop: nothing to write
    EXPECT_EQ(jg.t_MemN, 0);
    jg.SendMem(u"next");
    EXPECT_EQ(jg.t_Mem.size(), 1000u);
}

TEST(CommandBuffer, SavesUtf8WithMarkWhenTheFileWasReadSo) {
    TempDir dir;
    TJGdata jg;
    jg.MojiCode = true;
    jg.SendMem(u"lgn\u58C1");  // 壁
    jg.SendMem(u"line with\r\nbreak");
    jg.SendMem(u"");
    ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"),
              "\xEF\xBB\xBFlgn\xE5\xA3\x81\r\nline with\r\nbreak\r\n\r\n");
    // The buffer stays: a second save writes the same again.
    ASSERT_TRUE(jg.SaveTempFile(dir.File("again.txt")));
    EXPECT_EQ(ReadBytes(dir.path() / "again.txt"), ReadBytes(dir.path() / "JWC_TEMP.TXT"));
}

TEST(CommandBuffer, SavesInTheAnsiCodePageOtherwise) {
    ScopedCodePage shiftJis(932);
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lyn\u58C1\u67F1");  // 壁柱
    jg.SendMem(u"lyn\U0001F600");    // no Shift-JIS form: the default character for each unit
    ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "lyn\x95\xC7\x92\x8C\r\nlyn??\r\n");
}

TEST(CommandBuffer, AnEmptyBufferWritesTheQuitLine) {
    ScopedCodePage latin(1252);
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lg0");
    jg.StopRazOdira();
    ASSERT_TRUE(jg.SaveTempFile(dir.File("ansi.txt")));
    jg.MojiCode = true;
    ASSERT_TRUE(jg.SaveTempFile(dir.File("utf8.txt")));
    EXPECT_EQ(ReadBytes(dir.path() / "ansi.txt"), "hq\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "utf8.txt"), "\xEF\xBB\xBFhq\r\n");
}

TEST(CommandBuffer, AUtf8AnsiCodePageWritesTheMarkAsWell) {
    ScopedCodePage utf8(65001);
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lgn\u58C1");
    ASSERT_TRUE(jg.SaveTempFile(dir.File("out.txt")));
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "\xEF\xBB\xBFlgn\xE5\xA3\x81\r\n");
}

TEST(CommandBuffer, AFailedWriteLeavesNoFileBehind) {
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lg0");
    EXPECT_FALSE(jg.SaveTempFile(dir.File("missing-folder/JWC_TEMP.TXT")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing-folder"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandBuffer, SavingReplacesTheFileTheHostWrote) {
    ScopedCodePage latin(1252);
    TempDir dir;
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", std::string(10000, 'x'));
    TJGdata jg;
    jg.SendMem(u"lg1");
    ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "lg1\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(CommandBuffer, AWriteThatFailsHalfwayLeavesNoExchangeFile) {
    TempDir dir;
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", "lg2\r\nci 0 0 5\r\n");
    TJGdata jg;
    for (int i = 0; i < 5000; ++i) jg.SendMem(u"ci 1000000 2000000 3000000");
    {
        testing_support::FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.active());
        EXPECT_FALSE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    }
    // Neither the host's records (which it would carry out as commands) nor a
    // half-written file remain.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The exchange file as the host wrote it ("hq" first) stays when it cannot
// be rewritten: the host then carries out nothing and shows the run as not
// executed, rather than finding no file. The failure says why.
TEST(CommandBuffer, AFailedWriteKeepsTheHostsFileThatCarriesOutNothing) {
    TempDir dir;
    const std::string host = "\xEF\xBB\xBFhq\r\nlg2\r\nci 0 0 5\r\n";
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT", host);
    TJGdata jg;
    for (int i = 0; i < 5000; ++i) jg.SendMem(u"ci 1000000 2000000 3000000");
    platform::WriteFailure failure;
    {
        testing_support::FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.active());
        EXPECT_FALSE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT"), &failure));
    }
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), host);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A count set from outside: the writer reads no line past the buffer's
// storage, and a negative count is an empty buffer.
TEST(CommandBuffer, ACountBeyondTheBufferIsNeverReadPast) {
    ScopedCodePage latin(1252);
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lg1");
    jg.t_MemN = 5000;  // the storage holds 1000 lines
    ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    std::string expected = "lg1\r\n";
    for (int i = 1; i < 1000; ++i) expected += "\r\n";  // the empty lines the storage holds
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), expected);
    jg.t_MemN = -7;
    ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(dir.path() / "JWC_TEMP.TXT"), "hq\r\n");
    jg.SendMem(u"lg2");
    EXPECT_EQ(Buffer(jg), std::vector<std::u16string>{u"lg2"});
}

// The host's file marked read-only is kept as it is, mark included: the
// write fails, and so does the removal that follows a failed write.
TEST(CommandBuffer, AReadOnlyExchangeFileIsKept) {
    TempDir dir;
    const auto file = dir.path() / "JWC_TEMP.TXT";
    testing_support::WriteBytes(file, "lg2\r\nly5\r\n");
    testing_support::MarkReadOnly(file);
    TJGdata jg;
    jg.SendMem(u"lg0");
    EXPECT_FALSE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(file), "lg2\r\nly5\r\n");
    EXPECT_TRUE(testing_support::IsReadOnly(file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// In a folder where the host's file may be rewritten but no file created,
// the commands still reach the host.
TEST(CommandBuffer, WhereNoFileMayBeCreatedTheExchangeFileIsRewrittenInPlace) {
    const auto folder = testing_support::ImmutableFolder("exchange_tests");
    ASSERT_TRUE(folder) << testing_support::kNoImmutableFolder;
    TJGdata jg;
    jg.MojiCode = true;
    jg.SendMem(u"lgn\u58C1");
    ASSERT_TRUE(jg.SaveTempFile(testing_support::ToU16Path(*folder / "kept.txt")));
    EXPECT_EQ(ReadBytes(*folder / "kept.txt"), "\xEF\xBB\xBFlgn\xE5\xA3\x81\r\n");
}

// The buffer holds its lines compactly yet reads as the vector of lines it
// stands for: the same lines, the same allocated length, whatever a program
// does with the count between appends (lower it, so that appends replace
// lines held, raise it past the lines held, make it negative, stop).
TEST(CommandBuffer, ReadsAsTheVectorOfLinesItStandsFor) {
    std::vector<std::u16string> model;  // the vector of lines, by the growth rule
    std::int32_t modelN = 0;
    TJGdata jg;
    std::mt19937 random(15);
    const std::u16string words[] = {u"",          u"lg1",      u"0 0 1000 -2.5",   u"ch 1 2 3 4 \"\u58C1 text",
                                    u"\U0001F600", u"\xD800x",  u"\xDC00",          std::u16string(300, u'w')};
    for (int step = 0; step < 30000; ++step) {
        const unsigned what = random() % 200;
        if (what == 0) {
            jg.t_MemN = modelN = static_cast<std::int32_t>(random() % 3000) - 10;  // anywhere, even past the storage
        } else if (what == 1) {
            jg.StopRazOdira();
            model.clear();
            modelN = 0;
        } else {
            const std::u16string line = words[random() % std::size(words)] + IntStr(step);
            jg.SendMem(line);
            if (modelN < 0) modelN = 0;
            ++modelN;
            if (static_cast<std::size_t>(modelN) > model.size()) model.resize((modelN + 999) / 1000 * 1000);
            model[static_cast<std::size_t>(modelN) - 1] = line;
        }
        ASSERT_EQ(jg.t_MemN, modelN);
        ASSERT_EQ(jg.t_Mem.size(), model.size());
        if (step % 1000 == 0 || step > 29900) {
            ASSERT_TRUE(std::vector<std::u16string>(jg.t_Mem.begin(), jg.t_Mem.end()) == model) << step;
        }
    }
    ASSERT_FALSE(model.empty());
    const std::size_t last = model.size() - 1;
    EXPECT_EQ(jg.t_Mem[last], model[last]);
    EXPECT_EQ(jg.t_Mem.end() - jg.t_Mem.begin(), static_cast<std::ptrdiff_t>(model.size()));
    EXPECT_EQ(*(jg.t_Mem.begin() + 3), model[3]);
}

// A buffer of many pieces goes out as the whole text would, converted at
// once, in both encodings; a lone surrogate, kept in the buffer, is written
// as the conversions of the whole text write it.
TEST(CommandBuffer, ALargeBufferIsWrittenAsTheWholeTextWould) {
    struct Case {
        const char* what;
        int codePage;
        bool mojiCode;
    };
    const Case cases[] = {{"UTF-8 with mark", 932, true},
                          {"Shift-JIS", 932, false},
                          {"code page 1252", 1252, false},
                          {"UTF-8 as the ANSI code page", 65001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedCodePage codePage(c.codePage);
        TJGdata jg;
        jg.MojiCode = c.mojiCode;
        std::u16string joined;
        for (int i = 0; i < 20000; ++i) {
            std::u16string line = u"lyn" + IntStr(i) + (i % 7 == 0 ? u"\u58C1 \u67F1" : u"") + (i % 501 == 0 ? u"\xD800" : u"") +
                                  (i % 333 == 0 ? u"\U0001F600\xDC00" : u"");
            jg.SendMem(line);
            joined += line + u"\r\n";
        }
        EXPECT_EQ(jg.t_Mem[500], u"lyn500");
        EXPECT_EQ(jg.t_Mem[501], u"lyn501\xD800");
        TempDir dir;
        ASSERT_TRUE(jg.SaveTempFile(dir.File("JWC_TEMP.TXT")));
        const std::string expected = c.mojiCode || c.codePage == 65001 ? "\xEF\xBB\xBF" + platform::Utf16ToUtf8(joined)
                                                                        : platform::EncodeAnsi(joined).value();
        const std::string written = ReadBytes(dir.path() / "JWC_TEMP.TXT");
        EXPECT_GT(written.size(), 1u << 17);
        EXPECT_TRUE(written == expected);
    }
}
