// How the window closes. OK saves the pages first and writes the names into
// the exchange file last, so that the drawing changes only once the pages
// are safe or the user chose to go on without them; the exchange file keeps
// the host's "hq" until then. A file that cannot be written is tried again,
// left for the window with nothing lost, or left as it is when the user ends.
// Names that the exchange file's code page cannot hold are shown before they
// become "?". Cancel, Escape, the close box and the end of the session end
// at once unless edits would be lost.
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/NamesInCodePage.h"
#include "app/Reasons.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

// The buttons of the question after a failed save, in this order.
enum class TAfterFailure { Retry, Back, End };

constexpr std::size_t kNamesListed = 10;  // more are counted, not listed
const char16_t* const kDrawingUnchanged = u"図面は変更されず、Jw_cad には「未実行」と表示されます。";
// How long the last word of a run without the host stays on the screen.
constexpr std::int32_t kLastWordMilliseconds = 1500;

std::u16string CodePageName(int codePage) {
    return (codePage == 932 ? u"Shift-JIS" : u"Windows の文字コード") + (u"（コードページ " + IntStr(codePage) + u"）");
}

// A name's row as the grids head it: "レイヤグループ 3", "レイヤ 3-A".
std::u16string RowName(const TNameOutOfCodePage& name) {
    if (name.group) return u"レイヤグループ " + std::u16string(1, HexDigit(name.index));
    return u"レイヤ " + std::u16string{HexDigit(name.index / 16), u'-', HexDigit(name.index)};
}

}  // namespace

bool TForm1::SaveAtOk() {
    RecordGeometry();
    DatWriteFailure.reset();
    ExchangeWriteFailure.reset();
    // Stored pages that could not be read at start are kept: saving would
    // replace all 20 with the empty pages shown instead.
    bool pagesDone = DatFileUnreadable;
    bool namesSeen = false;
    for (;;) {
        // A hold on the exchange file may be over by now.
        if (ExchangeUnreadable()) ReadExchangeFile();
        // Once the exchange file's encoding is known, before anything is written.
        if (!namesSeen && !ExchangeUnreadable()) {
            if (!NamesFitOrUserGoesOn()) {
                ClearStatus();
                return false;
            }
            namesSeen = true;
        }
        LabelM.SetText(u"処理中です");  // a held file may take a few seconds
        LabelM.Repaint();
        if (!pagesDone) pagesDone = SavePages();
        if (pagesDone && !ExchangeUnreadable()) {
            RunGaibuProc();
            if (!ExchangeWriteFailure) break;
        }

        const auto answer = host_.Ask(FailedSaveQuestion());
        const TAfterFailure choice = answer ? static_cast<TAfterFailure>(*answer) : TAfterFailure::Back;
        if (choice == TAfterFailure::Retry) continue;
        if (choice == TAfterFailure::Back) {
            ClearStatus();
            return false;
        }
        // Ending without the pages: the names still go to the drawing, as
        // the question said; nothing more is asked.
        if (!pagesDone && !ExchangeUnreadable()) {
            RunGaibuProc();
            if (ExchangeWriteFailure) host_.ShowWarning(u"警告", ExchangeFailureText() + u"\r\n" + kDrawingUnchanged);
        }
        break;
    }
    if (ExchangeReadFailure && ExchangeReadFailure->missing && !ExchangeWriteFailure) {
        // No exchange file stood at start: the one written is new, which the
        // user hears of before the window goes.
        LabelM.SetText(std::u16string(DatWriteFailure || DatFileUnreadable ? u"" : u"ページを保存し、") +
                       kExchangeFileName + u" を新しく作りました");
        LabelM.Repaint();
        host_.Linger(kLastWordMilliseconds);
    }
    return true;
}

bool TForm1::SavePages() {
    SaveDatFile();
    if (DatWriteFailure) return false;
    savedPages_ = LayTbl;
    return true;
}

std::u16string TForm1::ExchangeFailureText() const {
    const std::u16string name = kExchangeFileName;
    if (ExchangeUnreadable()) {
        return u"交換ファイル（" + name + u"）を読み込めないため、レイヤ名を書き込めません。" +
               ReasonLine(ExchangeReadFailure->cause);
    }
    return u"交換ファイル（" + name + u"）を書き込めませんでした。" + ReasonLine(*ExchangeWriteFailure);
}

// What could not be saved and why, and what each answer does: the pages
// are saved before the exchange file is written, so only one of them is
// told of.
controls::TQuestion TForm1::FailedSaveQuestion() const {
    std::u16string text;
    std::u16string end;
    if (DatWriteFailure) {
        const std::u16string name = NameOfPath(DatFile);
        text = DatFileDamage.NeedsKeeping()
                   ? u"壊れていたページのファイル（" + name + u"）を別の名前で残せないため、ページを保存できませんでした。"
                   : u"ページ（" + name + u"）を保存できませんでした。";
        text += ReasonLine(*DatWriteFailure);
        // Left under a name of the tool's own, the new pages or the old ones
        // come back at the next start.
        const std::u16string& stranded = DatWriteFailure->strandedCopy;
        const bool newPagesKept = stranded.ends_with(u".tmp");
        if (!stranded.empty()) {
            text += (newPagesKept ? u"\r\n今回のページは " : u"\r\nそれまでのページは ") + NameOfPath(stranded) +
                    u" というファイルに残っていて、次に起動したときに " + name + u" に戻ります。";
        }
        end = std::u16string(newPagesKept ? u"" : u"今回のページの変更は残りません。") +
              (ExchangeUnreadable() ? kDrawingUnchanged : u"図面にはレイヤ名を付けます。");
    } else {
        text = ExchangeFailureText();
        end = kDrawingUnchanged;
    }
    text += u"\r\n\r\n［再試行］もう一度試します。"
            u"\r\n［戻る］ウィンドウに戻ります。図面にはまだ何も書き込んでいません。"
            u"\r\n［終了］" + end;
    return {u"警告", text, {u"再試行(&R)", u"戻る(&B)", u"終了(&E)"}, 0, true};
}

bool TForm1::NamesFitOrUserGoesOn() {
    if (JG->MojiCode) return true;  // UTF-8 holds every name
    const std::vector<TNameOutOfCodePage> names = NamesOutOfCodePage(LayTbl[static_cast<std::size_t>(LayN)]);
    if (names.empty()) return true;
    std::u16string text = u"交換ファイル（" + std::u16string(kExchangeFileName) + u"）は " +
                          CodePageName(platform::AnsiCodePage()) +
                          u"で書きます。\r\n次の名前の文字はこの文字コードにないため、図面では「?」になります。\r\n";
    const std::u16string page = u"ページ" + TabControl1.Tabs[static_cast<std::size_t>(LayN - 1)] + u" ";
    for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
        text += u"\r\n" + page + RowName(names[i]) + u"「" + names[i].name + u"」: " + names[i].lost;
    }
    if (names.size() > kNamesListed) text += u"\r\n（ほか " + IntStr(static_cast<std::int32_t>(names.size() - kNamesListed)) + u" 件）";
    text += u"\r\n";
    if (!DatFileUnreadable) text += u"\r\nページ（" + NameOfPath(DatFile) + u"）には、このままの名前で保存されます。";
    text += u"\r\n［戻る］名前を直します。［続ける］このまま書き込みます。";
    return host_.Ask({u"確認", text, {u"戻る(&B)", u"続ける(&C)"}, 0, true}) == std::size_t{1};
}

void TForm1::FormCloseQuery(bool& canClose) {
    if (saving_) {
        canClose = false;  // OK is busy with the files; it closes the window itself
        return;
    }
    if (OKflag || !HasUnsavedEdits()) return;
    canClose = UserLeavesEdits();
}

void TForm1::FormQueryEndSession(bool& canEnd, bool asking) {
    if (OKflag || !HasUnsavedEdits()) return;
    canEnd = !saving_ && !asking && UserLeavesEdits();
}

bool TForm1::UserLeavesEdits() {
    return host_.ConfirmYesNo(u"確認", u"変更を保存せずに終了しますか", controls::TAnswer::No) == controls::TAnswer::Yes;
}

bool TForm1::HasUnsavedEdits() const {
    const std::int32_t visible = VisiblePageNumber();
    for (std::int32_t p = 1; p <= kPageCount; ++p) {
        const auto n = static_cast<std::size_t>(p);
        if (p == visible ? !(VisiblePage() == savedPages_[n]) : !(LayTbl[n] == savedPages_[n])) return true;
    }
    return false;
}
