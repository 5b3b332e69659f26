// The words for each reason the bulk writers give for an element left out.
#include "exchange/SkipReasons.h"

#include <iterator>
#include <string_view>

namespace {

// One row: a reason and its words in both languages. The views point at string literals, so they
// stay valid for the whole program.
struct TReasonText {
    TSkipReason reason;
    std::u16string_view japanese;
    std::u16string_view english;
};

// SkipReasonText searches these rows in order, so a reason listed twice gives its first row. A
// TSkipReason with no row here is reported as unknown.
constexpr TReasonText kReasonTexts[] = {
    {TSkipReason::Block, u"ブロック（ホストにはブロックを描くコマンドがありません）",
     u"a block (the host has no command that draws one)"},
    {TSkipReason::DegenerateGeometry, u"大きさのない図形（長さ 0 の線、半径 0 の円、重なった頂点など）",
     u"degenerate geometry (a line of no length, a radius of none, coinciding corners ...)"},
    {TSkipReason::BlankText, u"空白だけの文字", u"a text of blanks only"},
    {TSkipReason::TextWithoutDirection, u"向きのない文字（方向が 0, 0）",
     u"a text without direction (x2 and y2 both 0)"},
    {TSkipReason::InvalidCode, u"ホストが受け付けないコードの円ソリッド",
     u"a circular solid with a code the host does not take"},
    {TSkipReason::NoRecord, u"要素の表にない項目", u"an entry that names no element"},
    {TSkipReason::StoppedByEscape, u"Esc キーで中止", u"stopped by the Escape key"},
};

}  // namespace

std::u16string SkipReasonText(TSkipReason reason, TLanguage language) {
    // Any language value other than English, such as a cast 2, gets the Japanese text.
    const bool english = language == TLanguage::English;
    for (const TReasonText& text : kReasonTexts)
        if (text.reason == reason) return std::u16string(english ? text.english : text.japanese);
    // Reached by a number cast into TSkipReason that has no row, such as 0 or 8.
    return english ? u"an unknown reason" : u"不明な理由";
}
