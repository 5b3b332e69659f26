// The examples of docs/library.md are what the writer writes. Every example on
// the page ("`call` → `line` `line`", or "→ (nothing)") must have its calls
// here, and every call here must stand on the page: a changed command or a
// changed page fails until both agree again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "tests/common/TestSupport.h"

namespace {

using Calls = std::function<void(TJGdata&)>;
// Written as -1 in each page key, so the key text matches the page.
constexpr std::int32_t K = -1;  // keep the element's own value

// What each example does, keyed by its text on the page. An example that
// needs a drawing or a setting says so on the page; its setup comes first here.
const std::map<std::string, Calls>& Examples() {
    // Built once on first call. Each key is the calls text exactly as written on the page, quotes
    // and escapes included, because lookup is by exact string; the lambda performs those calls on
    // the object it is given.
    static const std::map<std::string, Calls> examples = {
        // Select
        {"S_LGrp(10)", [](TJGdata& jg) { jg.S_LGrp(10); }},
        {"S_Lay(15)", [](TJGdata& jg) { jg.S_Lay(15); }},
        {"S_LGrp(3); S_Lay(2); S_Lay(2)",
         [](TJGdata& jg) {
             jg.S_LGrp(3);
             jg.S_Lay(2);
             jg.S_Lay(2);
         }},
        {"S_LGrp(3); S_Lay(2); S_LGrp(4); S_Lay(2)",
         [](TJGdata& jg) {
             jg.S_LGrp(3);
             jg.S_Lay(2);
             jg.S_LGrp(4);
             jg.S_Lay(2);
         }},
        // Attributes
        {"S_Col(5, 0)", [](TJGdata& jg) { jg.S_Col(5, 0); }},
        {"S_Col(12, 1)", [](TJGdata& jg) { jg.S_Col(12, 1); }},
        {"S_Ltp(2, 0)", [](TJGdata& jg) { jg.S_Ltp(2, 0); }},
        {"S_Ltp(19, 1)", [](TJGdata& jg) { jg.S_Ltp(19, 1); }},
        {"S_Wid(3)",
         [](TJGdata& jg) {
             // WidF is turned on before S_Wid, the setting the page names for this example.
             jg.WidF = true;
             jg.S_Wid(3);
         }},
        {"S_Mjs(3, 0, 0, 0, 0, 0)", [](TJGdata& jg) { jg.S_Mjs(3, 0, 0, 0, 0, 0); }},
        {"S_Mjs(0, 2.5, 2.5, 0, 2, 0)", [](TJGdata& jg) { jg.S_Mjs(0, 2.5, 2.5, 0, 2, 0); }},
        {"S_Mbs(2)", [](TJGdata& jg) { jg.S_Mbs(2); }},
        {"S_Font(u\"<ＭＳ 明朝>\")", [](TJGdata& jg) { jg.S_Font(u"<ＭＳ 明朝>"); }},
        {"S_PCol(5, 0)", [](TJGdata& jg) { jg.S_PCol(5, 0); }},
        {"S_SCol(255)", [](TJGdata& jg) { jg.S_SCol(255); }},
        {"S_SColRGB(0, 0, 255)", [](TJGdata& jg) { jg.S_SColRGB(0, 0, 255); }},
        {"S_Attr(9)", [](TJGdata& jg) { jg.S_Attr(9); }},
        {"S_Attr(true, false, false, false, true)", [](TJGdata& jg) { jg.S_Attr(true, false, false, false, true); }},
        {"S_Area()",
         [](TJGdata& jg) {
             // The area's upper corner is given first, the setup the page names for S_Area.
             jg.AreaX2 = 420;
             jg.AreaY2 = 297;
             jg.S_Area();
         }},
        // Drawing commands
        {"S_Line(0, 0, 10, 0)", [](TJGdata& jg) { jg.S_Line(0, 0, 10, 0); }},
        {"S_Line(5, 5, 5, 5)", [](TJGdata& jg) { jg.S_Line(5, 5, 5, 5); }},
        {"S_PLineStart(); S_Line(0, 0, 10, 0); S_Line(10, 0, 10, 10); S_PLineEnd()",
         [](TJGdata& jg) {
             jg.S_PLineStart();
             jg.S_Line(0, 0, 10, 0);
             jg.S_Line(10, 0, 10, 10);
             jg.S_PLineEnd();
         }},
        {"S_PLineSet(0, 0, 10, 0); S_PLineSet(10, 0, 10, 10); S_PLine()",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 10, 0);
             jg.S_PLineSet(10, 0, 10, 10);
             jg.S_PLine();
         }},
        {"S_Ten(1, 2)", [](TJGdata& jg) { jg.S_Ten(1, 2); }},
        {"S_Mark(1, 2, 0, 45, 20)", [](TJGdata& jg) { jg.S_Mark(1, 2, 0, 45, 20); }},
        {"S_Circle(1, 2, 3)", [](TJGdata& jg) { jg.S_Circle(1, 2, 3); }},
        {"S_Arc(0, 0, 5, 0, 90, 1, 0)", [](TJGdata& jg) { jg.S_Arc(0, 0, 5, 0, 90, 1, 0); }},
        {"S_Text(0, 0, 0, 10, 0, u\"平面図 1階\")", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 10, 0, u"平面図 1階"); }},
        {"S_Text(0, 0, 0, 10, 0, u\"\u3000 \")", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 10, 0, u"\u3000 "); }},
        {"S_Dim(0, 0, 3, 4, 0, 0, 10, 0, u\"\")", [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 0, 0, 10, 0, u""); }},
        {"S_Solid2(0, 0, 5, 5)", [](TJGdata& jg) { jg.S_Solid2(0, 0, 5, 5); }},
        {"S_Solid3(0, 0, 1, 0, 1, 1)", [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 0, 1, 1); }},
        {"S_Solid4(0, 0, 1, 0, 1, 1, 0, 1)", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }},
        {"S_Solid4(0, 0, 0, 0, 1, 1, 0, 1)", [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); }},
        {"S_SolidC(0, 0, 5, 1, 0, 0, 360, 0)", [](TJGdata& jg) { jg.S_SolidC(0, 0, 5, 1, 0, 0, 360, 0); }},
        {"S_SolidD(0, 0, 5, 1, 0, 0, 360, 100)", [](TJGdata& jg) { jg.S_SolidD(0, 0, 5, 1, 0, 0, 360, 100); }},
        {"S_SolidO(0, 0, 5, 1, 0, 0, 360, 2)", [](TJGdata& jg) { jg.S_SolidO(0, 0, 5, 1, 0, 0, 360, 2); }},
        {"S_SolidG(0, 0, 5, 1, 0, 0, 360, 2)", [](TJGdata& jg) { jg.S_SolidG(0, 0, 5, 1, 0, 0, 360, 2); }},
        // Stored elements
        {"S_EntAll(3, -1, -1, -1, -1, -1, -1, -1)",
         [](TJGdata& jg) {
             // A_Lay and A_Line build the stored element S_EntAll acts on; K keeps every other
             // field.
             jg.A_Lay(1);
             jg.A_Line(0, 0, 10, 0);
             jg.S_EntAll(3, K, K, K, K, K, K, K);
         }},
        {"S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1)",
         [](TJGdata& jg) {
             jg.A_Lay(1);
             jg.A_Line(0, 0, 10, 0);
             jg.A_Circle(0, 0, 5);
             jg.A_Line(10, 0, 10, 10);
             jg.EntLine[0].CrvNo = jg.EntLine[1].CrvNo = 1;
             jg.S_EntAllp(K, K, K, K, K, K, K, K);
         }},
        // Save
        {"SendMem(u\"lgn1F 平面図\")", [](TJGdata& jg) { jg.SendMem(u"lgn1F 平面図"); }},
        {"S_Comment(u\"3 本の線を移動しました\")", [](TJGdata& jg) { jg.S_Comment(u"3 本の線を移動しました"); }},
        {"S_Line(0, 0, 10, 0); StopRazOdira()",
         [](TJGdata& jg) {
             jg.S_Line(0, 0, 10, 0);
             jg.StopRazOdira();
         }},
    };
    return examples;
}

// One page example: the calls text and its written lines, empty for '(nothing)'.
struct PageExample {
    std::string calls;
    std::vector<std::string> lines;
};

// "`calls` → `line` `line` ..." or "`calls` → (nothing)", anywhere on the page.
std::vector<PageExample> ExamplesOnPage(const std::string& page) {
    // A closing backtick, a blank, the arrow and a blank: where the calls end and the written
    // lines begin.
    static const std::string kArrow = "` → ";
    std::vector<PageExample> examples;
    for (std::size_t at = page.find(kArrow); at != std::string::npos; at = page.find(kArrow, at + 1)) {
        // The calls text runs back to the previous backtick, so it cannot hold a backtick itself.
        const std::size_t open = page.rfind('`', at - 1);
        PageExample example{page.substr(open + 1, at - open - 1), {}};
        std::size_t p = at + kArrow.size();
        // Each backtick span after the arrow is one written line; spans must be split by exactly
        // one blank, and anything else, such as '(nothing)', ends the list.
        while (p < page.size() && page[p] == '`') {
            const std::size_t close = page.find('`', p + 1);
            example.lines.push_back(page.substr(p + 1, close - p - 1));
            p = close + 1;
            if (page.compare(p, 2, " `") != 0) break;
            ++p;
        }
        examples.push_back(example);
    }
    return examples;
}

}  // namespace

// Checks both ways: every page example must be in Examples and write the page's lines, and every
// entry of Examples must appear on the page.
TEST(ReferencePage, EveryExampleIsWhatTheWriterWrites) {
    const std::string page = testing_support::ReadBytes(testing_support::DataFile("../../docs/library.md"));
    ASSERT_FALSE(page.empty()) << "docs/library.md not found";
    std::map<std::string, bool> shown;
    for (const PageExample& example : ExamplesOnPage(page)) {
        const auto found = Examples().find(example.calls);
        if (found == Examples().end()) {
            ADD_FAILURE() << "an example of docs/library.md that this test does not run: " << example.calls;
            continue;
        }
        shown[example.calls] = true;
        // Each example gets a fresh object with S_Init called before its calls; the output is
        // t_Mem[0] to t_Mem[t_MemN - 1], turned into UTF-8 and compared with the page's lines in
        // order.
        TJGdata jg;
        jg.S_Init();
        found->second(jg);
        std::vector<std::string> written;
        for (std::int32_t i = 0; i < jg.t_MemN; ++i) written.push_back(testing_support::U8(jg.t_Mem[i]));
        EXPECT_EQ(written, example.lines) << example.calls;
    }
    // shown[calls] reads false for a key never seen on the page, because operator[] inserts a
    // false entry.
    for (const auto& [calls, run] : Examples()) EXPECT_TRUE(shown[calls]) << "not on docs/library.md: " << calls;
}
