// The main window's logic: start, pages, tab changes, Clear, OK, Cancel and
// the naming run that rewrites the exchange file (what OK saves and asks:
// Closing.cpp).
#include "app/Form1.h"

#include <algorithm>
#include <utility>

#include "app/Reasons.h"
#include "app/WindowPlace.h"
#include "util/MyFunc.h"

namespace {

// Said while the window is open without an exchange file: the tool was not
// started by the host, or the host wrote the file elsewhere (a .bat without
// "REM #cd" makes it write into the host's own folder).
const char16_t* const kNoExchangeFileStatus = u"JWC_TEMP.TXT がありません：t506.bat の REM #cd を確認してください";

// Widths of the grids' columns in the design, pixels at 96 DPI: the row
// headers, and how column 1 fills the rest (a margin, a minimum).
constexpr std::int32_t kGroupHeaderWidth = 24;
constexpr std::int32_t kLayerHeaderWidth = 36;
constexpr std::int32_t kNameColumnMargin = 8;
constexpr std::int32_t kNameColumnMinimum = 100;

// Position just after the last path delimiter ("\" on Windows; "/" as well,
// so that the same logic serves the POSIX build).
std::size_t AfterLastDelimiter(const std::u16string& path) {
    const auto pos = path.find_last_of(u"\\/");
    return pos == std::u16string::npos ? 0 : pos + 1;
}

// The path with its extension replaced (or added when it has none).
std::u16string WithExtension(const std::u16string& path, const std::u16string& ext) {
    const std::size_t nameStart = AfterLastDelimiter(path);
    const auto dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos || dot < nameStart) return path + ext;
    return path.substr(0, dot) + ext;
}

}  // namespace

const char16_t* const TForm1::kTitle = u"t506－レイヤ名設定";
const char16_t* const TForm1::kExchangeFileName = u"JWC_TEMP.TXT";

TForm1::TForm1(controls::TFormHost& host, std::u16string exePath) : host_(host), exePath_(std::move(exePath)) {
    Button1.Caption = u"ＯＫ (&Y)";
    Button2.Caption = u"キャンセル (&N)";
    Button3.Caption = u"内容クリア";
    Button4.Caption = u"JWFファイルより取得(&J)";
    Label1.SetText(u"コメント");
    Label2.SetText(u"レイヤグループ名");
    Label3.SetText(u"レイヤ名");
    // The tabs ① to ⑳: the circled numbers follow each other.
    for (char16_t c = 0; c < kPageCount; ++c) {
        TabControl1.Tabs.push_back(std::u16string(1, static_cast<char16_t>(u'①' + c)));
    }
    StringGrid1.SetColWidth(0, kGroupHeaderWidth);
    StringGrid1.SetColWidth(1, 101);
    StringGrid2.SetColWidth(0, kLayerHeaderWidth);
    StringGrid2.SetColWidth(1, 94);
    Panel4.SetStartWidth(213);
    for (TPageHistory& history : History) history.ShareMemory(HistoryMemory);

    OpenDialog1.Filter = u"環境設定ファイル(*.jwf)|*.jwf";
    OpenDialog1.DefaultExt = u"jwl";
    OpenDialog1.HideReadOnly = true;
    OpenDialog1.PathMustExist = true;
    OpenDialog1.FileMustExist = true;
    OpenDialog1.EnableSizing = true;

    for (controls::TStringGrid* grid : {&StringGrid1, &StringGrid2}) {
        grid->OnChange = [this] { ClearStatus(); };
        grid->OnEditEnd = [this] { RecordTyping(); };
        grid->OnAction = [this, grid](controls::TGridAction action) { GridAction(*grid, action); };
    }
    Edit1.OnChange = [this] { ClearStatus(); };
    Edit1.OnExit = [this] { RecordTyping(); };

    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    TabControl1.OnChanging = [this](bool& allow) { TabControl1Changing(allow); };
    TabControl1.OnChange = [this] { TabControl1Change(); };
    Panel4.OnResize = [this] { Panel4Resize(); };
    host_.OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TForm1::~TForm1() { host_.OnCloseQuery = nullptr; }

void TForm1::FormShow() {
    ExeDir = exePath_.substr(0, AfterLastDelimiter(exePath_));
    DatFile = WithExtension(exePath_, u".dat");
    OpenDatFile();
    // A size no user set (below the smallest the window takes, or no
    // number) opens, and is kept, as the design's.
    Fmw = UsableWidth(Fmw);
    Fmh = UsableHeight(Fmh);
    host_.SetFormBounds(ShownBounds({{Fmx, Fmy, Fmw, Fmh}, FmDpi}, host_.FormScale(), host_.Monitors()));
    // As the system placed it: what FormClose compares with to see whether
    // the user moved or resized the window.
    shownBounds_ = host_.FormBounds();
    // Within what the window laid out at that size can show, at the density
    // of the screen it has come to.
    const controls::TDpi dpi = host_.FormScale().dpi;
    Splitter1.SetDpi(dpi);
    Panel4.SetWidth(Splitter1.PanelWidthFor(dpi.Scale(P4w)));
    OKflag = false;

    JG.reset();
    ExchangeReadFailure.reset();
    ReadExchangeFile();
    restingStatus_ = ExchangeReadFailure && ExchangeReadFailure->missing ? kNoExchangeFileStatus : u"";
    LabelM.SetText(restingStatus_);
    savedPages_ = LayTbl;

    // The row headers and the page: the grids are redrawn once, at the end.
    const controls::TUpdateBatch batch{&StringGrid1, &StringGrid2};
    for (std::int32_t r = 0; r < 16; ++r) StringGrid1.SetCell(0, r, std::u16string(1, HexDigit(r)));
    for (std::int32_t r = 0; r < 256; ++r) {
        StringGrid2.SetCell(0, r, std::u16string{HexDigit(r / 16), u'-', HexDigit(r)});
    }
    TabControl1.SetTabIndex(LayN - 1);
    ShowPage(LayN);
    TellDatFileRecovery();
    WarnUnreadAtStart();
}

bool TForm1::ReadExchangeFile() {
    auto jg = std::make_unique<TJGdata>();
    platform::ReadFailure failure;
    const bool read = jg->OpenTempFile(ExeDir + kExchangeFileName, &failure);
    // Something other than a file under its name (a folder) is no missing
    // file that OK would make: it is told, as a file that cannot be read.
    const platform::FailureKind kind = failure.cause.kind;
    if (kind == platform::FailureKind::Folder || kind == platform::FailureKind::NotRegularFile) failure.missing = false;
    if (read) {
        ExchangeReadFailure.reset();
    } else if (ExchangeUnreadable()) {
        // Read again at OK: a file that stood at start is never taken for
        // one that the host did not write, whatever stops the reading now.
        ExchangeReadFailure->reason = failure.reason;
        ExchangeReadFailure->cause = failure.cause;
    } else {
        ExchangeReadFailure = failure;
    }
    if (read || !JG) {
        JG = std::move(jg);
        JG->S_Init();
    }
    return read;
}

// Told once, at start, when a save of the pages had been cut short: which
// pages were taken back from which file, or that the pages that save was
// writing were incomplete and are gone.
void TForm1::TellDatFileRecovery() {
    const platform::SaveRecovery& recovery = DatFileRecovery;
    const auto isNewFile = [](const std::u16string& path) { return path.ends_with(u".tmp"); };
    const std::u16string name = NameOfPath(DatFile);
    std::u16string text = u"前回、ページ（" + name + u"）の保存が途中で終わっていました。\r\n";
    if (!recovery.source.empty()) {
        const bool newPages = isNewFile(recovery.source);
        text += newPages ? u"そのとき保存しようとしていたページを" : u"その前に保存されていたページを";
        text += u"、残っていたファイル " + NameOfPath(recovery.source) + u" から読み込みました。";
        if (recovery.recovered) {
            text += u"このファイルは " + name + u" に戻しました。";
        } else {
            text += u"このファイルを " + name + u" に戻せませんでした。" + ReasonLine(recovery.cause) +
                    u"\r\n［ＯＫ］を押すと " + name + u" に保存します。";
        }
        if (!newPages) text += u"\r\n前回の［ＯＫ］でのページの変更は残っていません。";
    } else if (std::any_of(recovery.removed.begin(), recovery.removed.end(), isNewFile)) {
        text += u"書きかけのファイルは使えないため削除しました。前回の［ＯＫ］でのページの変更は残っていません。";
    } else {
        return;  // nothing put back, nothing of the user's lost: only leftovers removed
    }
    host_.ShowWarning(u"お知らせ", text);
}

// Told once, at start, in one warning: the stored pages are not lost, but
// this run's pages will not be kept; the names will reach the drawing only
// from an exchange file that was read, so that it keeps its encoding and the
// drawing its current layer group and layer.
void TForm1::WarnUnreadAtStart() {
    std::u16string text = PresetDamageText() + PresetNotAFileText();
    if (DatFileUnreadable) {
        const std::u16string name = NameOfPath(DatFile);
        text = u"保存されているページ（" + name + u"）を読み込めませんでした。\r\n"
               u"今回はページを空の状態で開きます。［ＯＫ］を押しても今回の内容は保存されず、" +
               name + u" はそのまま残ります。" + ReasonLine(DatFileReadFailure.cause);
    }
    if (ExchangeUnreadable()) {
        if (!text.empty()) text += u"\r\n\r\n";
        text += u"交換ファイル（" + std::u16string(kExchangeFileName) + u"）を読み込めませんでした。" +
                ReasonLine(ExchangeReadFailure->cause) +
                u"\r\n［ＯＫ］を押したときにもう一度読み込みます。それでも読み込めないときは、"
                u"図面の文字コードや今のレイヤグループ・レイヤを変えてしまわないよう、レイヤ名を書き込みません"
                u"（図面は変更されず、Jw_cad には「未実行」と表示されます）。";
    }
    if (!text.empty()) host_.ShowWarning(u"警告", text);
}

// A preset file read as far as it went: which pages could not be read (or
// held a NUL, read without it), and where the damaged file was kept.
std::u16string TForm1::PresetDamageText() const {
    const TPresetDamage& damage = DatFileDamage;
    if (!damage.damaged) return {};
    const std::u16string name = NameOfPath(DatFile);
    if (damage.empty) return u"保存されているページ（" + name + u"）は空のファイルでした。ページは空のまま開きます。";
    const auto tab = [this](std::int32_t page) { return TabControl1.Tabs[static_cast<std::size_t>(page - 1)]; };
    std::u16string text = u"保存されているページ（" + name + u"）のファイルが壊れていました。";
    if (damage.firstUnreadPage > 0) {
        const std::u16string first = tab(damage.firstUnreadPage);
        text += u"\r\nページ " + first + (damage.firstUnreadPage < kPageCount ? u"～" + tab(kPageCount) : u"") +
                u" を読み込めませんでした" +
                (damage.firstPartlyRead ? u"（" + first + u" は途中まで読み込みました）" : u"") +
                u"。読み込めたところまでを開き、残りは空のままです。";
    }
    if (damage.heldNul) {
        std::u16string pages;
        for (const std::int32_t page : damage.pagesWithNul) pages += (pages.empty() ? u"" : u"、") + tab(page);
        text += u"\r\n" + (pages.empty() ? std::u16string() : u"ページ " + pages + u" に ") +
                u"t506 が書かない文字（NUL）があったため、その文字を取り除いて開きます。";
    }
    if (!damage.keptAs.empty()) {
        text += u"\r\n\r\n元のファイルは " + NameOfPath(damage.keptAs) +
                u" という名前で、同じフォルダーに残しました。［ＯＫ］を押すと、今の内容で " + name + u" を保存し直します。";
    } else {
        text += u"\r\n\r\n元のファイルを別の名前で残せませんでした。" + ReasonLine(damage.keepFailure) +
                u"\r\n［ＯＫ］を押したときにもう一度試します。残せるまで " + name + u" は書き換えません。";
    }
    return text;
}

// Something other than a file under the preset file's name: no pages were
// stored, and none can be saved until it is moved away.
std::u16string TForm1::PresetNotAFileText() const {
    const platform::FailureKind kind = DatFileReadFailure.cause.kind;
    const bool folder = kind == platform::FailureKind::Folder;
    if (!DatFileReadFailure.missing || (!folder && kind != platform::FailureKind::NotRegularFile)) return {};
    const std::u16string name = NameOfPath(DatFile);
    return u"ページを保存するファイル（" + name + u"）の名前で、" +
           (folder ? u"フォルダーがあります。" : u"ファイルではないものがあります。") +
           u"保存されているページはないものとして開きます。\r\n［ＯＫ］でページを保存するには、この" +
           (folder ? u"フォルダー" : u"もの") + u"の名前を変えるか、ほかの場所に移してください。";
}

// The run at OK has happened before (Button1Click); whatever closes the
// window now leaves the files as they are.
void TForm1::FormClose() { JG.reset(); }

// The window's place and size and the panel's width, as the preset file
// keeps them. A window the user neither moved nor resized keeps the place
// and size stored, however it had to be fitted onto this screen.
void TForm1::RecordGeometry() {
    const controls::TFormScale scale = host_.FormScale();
    const controls::TBounds bounds = host_.FormBounds();
    if (bounds != shownBounds_) {
        const TKeptPlace kept = KeptPlace(bounds, scale, host_.Monitors());
        Fmx = kept.bounds.left;
        Fmy = kept.bounds.top;
        Fmw = kept.bounds.width;
        Fmh = kept.bounds.height;
        FmDpi = kept.placeDpi;
    }
    P4w = scale.dpi.Unscale(Panel4.Width());
}

// Column 0 keeps its width of the design, column 1 fills the rest of the
// grid, both at the window's density.
void TForm1::FitNameColumns() {
    const controls::TDpi dpi = host_.FormScale().dpi;
    const std::pair<controls::TStringGrid*, std::int32_t> grids[] = {{&StringGrid1, kGroupHeaderWidth},
                                                                    {&StringGrid2, kLayerHeaderWidth}};
    for (const auto& [grid, headerWidth] : grids) {
        const std::int32_t header = dpi.Scale(headerWidth);
        if (grid->ColWidth(0) != header) grid->SetColWidth(0, header);
        grid->SetColWidth(1, std::max(grid->ClientWidth() - header - dpi.Scale(kNameColumnMargin),
                                      dpi.Scale(kNameColumnMinimum)));
    }
}

void TForm1::FormResize() { FitNameColumns(); }

// The splitter's limits follow the new density, the panel keeps its width in
// pixels of the design, and the columns are fitted again.
void TForm1::FormDpiChanged(controls::TDpi before) {
    const controls::TDpi dpi = host_.FormScale().dpi;
    Splitter1.SetDpi(dpi);
    Panel4.SetWidth(Splitter1.PanelWidthFor(dpi.Scale(before.Unscale(Panel4.Width()))));
    FitNameColumns();
}

void TForm1::Panel4Resize() { FitNameColumns(); }

// The page being left keeps what its cells were given, and nothing typed
// afterwards reaches it: the cell editors close first.
void TForm1::TabControl1Changing(bool& /*allowChange*/) {
    EndEditing();
    StorePage(VisiblePageNumber());
}

void TForm1::TabControl1Change() {
    ShowPage(VisiblePageNumber());
    ClearStatus();
}

void TForm1::StorePage(std::int32_t n) { LayTbl[static_cast<std::size_t>(n)] = VisiblePage(); }

void TForm1::ShowPage(std::int32_t n) { ShowTexts(LayTbl[static_cast<std::size_t>(n)]); }

TLayerTable TForm1::VisiblePage() const {
    TLayerTable page;
    page.Comment = Edit1.Text();
    for (std::int32_t r = 0; r < 16; ++r) page.lgp[static_cast<std::size_t>(r)] = StringGrid1.Cell(1, r);
    for (std::int32_t r = 0; r < 256; ++r) page.lay[static_cast<std::size_t>(r)] = StringGrid2.Cell(1, r);
    return page;
}

// The texts shown are the page's history's starting point from now on.
void TForm1::ShowTexts(const TLayerTable& page) {
    const controls::TUpdateBatch batch{&StringGrid1, &StringGrid2};
    Edit1.SetText(page.Comment);
    for (std::int32_t r = 0; r < 16; ++r) StringGrid1.SetCell(1, r, page.lgp[static_cast<std::size_t>(r)]);
    for (std::int32_t r = 0; r < 256; ++r) StringGrid2.SetCell(1, r, page.lay[static_cast<std::size_t>(r)]);
    recorded_ = page;
}

void TForm1::ClearVisiblePage() {
    const controls::TUpdateBatch batch{&StringGrid1, &StringGrid2};
    Edit1.SetText(u"");
    ClearVisibleNames();
}

void TForm1::ClearVisibleNames() {
    for (std::int32_t r = 0; r < 16; ++r) StringGrid1.SetCell(1, r, u"");
    for (std::int32_t r = 0; r < 256; ++r) StringGrid2.SetCell(1, r, u"");
}

void TForm1::Button3Click() {
    const std::u16string text =
        u"この設定画面のレイヤ設定をクリアします。よろしいですか？\r\n"
        u"（※画面切替／[OK]をせず[キャンセル]をした場合は保存されません）";
    // Only an explicit Yes empties the page: a box closed without an answer
    // keeps the user's names.
    if (host_.ConfirmYesNo(u"確認", text, controls::TAnswer::Yes) != controls::TAnswer::Yes) return;
    ChangePage(u"内容クリア", [this] { ClearVisiblePage(); });
}

// OK: the page is stored and chosen, then saved and written with the window
// still shown, which closes only once that is done or the user chose to end
// without some of it. An OK or Cancel queued while it saves (a key pressed
// again, out of habit) does nothing.
void TForm1::Button1Click() {
    if (saving_ || !JG) return;
    saving_ = true;
    EndEditing();
    LayN = TabControl1.TabIndex() + 1;
    StorePage(LayN);
    const bool done = SaveAtOk();
    saving_ = false;
    if (!done) return;  // back in the window, nothing lost
    OKflag = true;
    host_.CloseForm();
}

void TForm1::Button2Click() {
    if (saving_ || !JG) return;
    OKflag = false;
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose) host_.CloseForm();
}

// The command buffer is filled afresh each time: OK may be pressed again
// after the user went back to the window.
void TForm1::RunGaibuProc() {
    LabelM.SetText(u"処理中です");
    LabelM.Repaint();
    JG->StopRazOdira();
    JG->S_Init();
    const TLayerTable& page = LayTbl[static_cast<std::size_t>(LayN)];
    for (std::int32_t g = 0; g < 16; ++g) {
        JG->S_LGrp(g);
        JG->SendMem(u"lgn" + page.lgp[static_cast<std::size_t>(g)]);
        for (std::int32_t l = 0; l < 16; ++l) {
            JG->S_Lay(l);
            JG->SendMem(u"lyn" + page.lay[static_cast<std::size_t>(g * 16 + l)]);
        }
    }
    JG->S_LGrp(JG->CurLGrp);
    JG->S_Lay(JG->CurLay);
    LabelM.SetText(u"ファイル生成中です");
    LabelM.Repaint();
    platform::WriteFailure failure;
    ExchangeWriteFailure.reset();
    if (!JG->SaveTempFile(ExeDir + kExchangeFileName, &failure)) ExchangeWriteFailure = failure;
}
