// TForm1: the main window of t506. It keeps 20 pages of layer-group and
// layer names, shows one of them in two grids, and at OK turns the chosen
// page into naming commands written into the exchange file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LayerTable.h"
#include "app/PageHistory.h"
#include "app/controls/Controls.h"
#include "exchange/RazOdira.h"

// What the start found of a preset file that was not whole (cut short, or
// holding a character t506 never writes): read as far as it went, told, and
// kept aside before a save replaces it.
struct TPresetDamage {
    bool damaged = false;
    bool empty = false;               // it held no text at all: nothing to keep
    std::int32_t firstUnreadPage = 0;  // the first page not read whole; 0 when every page was
    bool firstPartlyRead = false;      // some texts of that page were read
    // A line held a NUL, read without it; the pages whose texts held one.
    bool heldNul = false;
    std::vector<std::int32_t> pagesWithNul;
    // The copy of the damaged file (t506.dat.~XXXXXXXX.damaged); empty until
    // it is made, and why it could not be.
    std::u16string keptAs;
    platform::WriteFailure keepFailure;

    bool NeedsKeeping() const { return damaged && !empty && keptAs.empty(); }
};

class TForm1 {
public:
    static constexpr std::int32_t kPageCount = 20;
    static const char16_t* const kTitle;  // "t506－レイヤ名設定"
    static const char16_t* const kExchangeFileName;  // "JWC_TEMP.TXT", beside the executable

    // exePath: the running executable's full path; the exchange file and the
    // preset file lie beside it.
    TForm1(controls::TFormHost& host, std::u16string exePath);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- Controls -----------------------------------------------------------------
    controls::TPanel Panel1, Panel2, Panel3, Panel4, Panel5;
    controls::TButton Button1;  // OK
    controls::TButton Button2;  // Cancel
    controls::TButton Button3;  // Clear the visible page
    controls::TButton Button4;  // import from an environment file
    controls::TLabel LabelM;    // status during the run
    controls::TLabel Label1, Label2, Label3;
    controls::TTabControl TabControl1;
    controls::TSplitter Splitter1;   // right of Panel4: the rules of its width
    controls::TEdit Edit1;           // the page's comment
    controls::TStringGrid StringGrid1{2, 16};   // layer-group names
    controls::TStringGrid StringGrid2{2, 256};  // layer names
    controls::TMemo MemoT;           // line store of the import
    controls::TOpenDialog OpenDialog1;

    // --- Fields ---------------------------------------------------------------------
    std::u16string ExeDir;   // folder of the executable, with its trailing delimiter
    std::u16string DatFile;  // the preset file: the executable's path with ".dat"
    // The preset file is there but could not be read at start: its pages are
    // not shown, and OK does not replace them with the empty ones that are.
    bool DatFileUnreadable = false;
    // Why it was not read: there but unreadable, or something other than a
    // file stands under its name (missing, with the kind Folder).
    platform::ReadFailure DatFileReadFailure;
    TPresetDamage DatFileDamage;
    // What the start found of a save of the preset file that was cut short
    // (the tool ended, the power failed), and put back; the user is told.
    platform::SaveRecovery DatFileRecovery;
    // Why the exchange file was not read whole at start; nothing when it
    // was. `missing`: there was none (the tool was not started by the host,
    // or the host wrote it elsewhere); OK then creates it. Otherwise it
    // stands but could not be read (held by another program, no access):
    // OK reads it again and writes no name into a file it has not read.
    std::optional<platform::ReadFailure> ExchangeReadFailure;
    // What OK could not write, and why; nothing when it was written. The
    // user is told before the tool ends.
    std::optional<platform::WriteFailure> ExchangeWriteFailure;
    std::optional<platform::WriteFailure> DatWriteFailure;
    bool OKflag = false;
    // Window place and outer size, and the width of Panel4, in pixels at 96
    // DPI (the place as older versions kept it: see WindowPlace.h): FormShow
    // shows them at the density of the monitor they name, fitted onto it;
    // FormClose records them back once the user has moved or resized the
    // window. FmDpi: the density the place was converted by, 0 when none is
    // kept (the window's own density converts it).
    std::int32_t Fmx = 50, Fmy = 50, Fmw = 480, Fmh = 320;
    std::int32_t FmDpi = 0;
    std::int32_t P4w = 240;
    std::u16string JFile;    // environment file chosen last
    std::int32_t LayN = 1;   // selected page, 1 to 20
    std::array<TLayerTable, kPageCount + 1> LayTbl;  // pages 1 to 20; entry 0 unused
    std::unique_ptr<TJGdata> JG;

    // --- Handlers -------------------------------------------------------------------
    void FormShow();
    // Before the window closes other than by OK (Cancel, Escape, the close
    // box): canClose stays true unless edits would be lost and the user
    // says no.
    void FormCloseQuery(bool& canClose);
    // The session ends (the user signs out, Windows shuts down): where edits
    // would be lost, asked as the close box asks, and canEnd cleared by
    // いいえ. While OK is busy or another of the tool's questions waits for
    // an answer (`asking`), nothing more is asked: the session ends only
    // where no edit would be lost.
    void FormQueryEndSession(bool& canEnd, bool asking);
    void FormClose();
    void FormResize();
    // The window moved to a screen of another density (it was `before`).
    void FormDpiChanged(controls::TDpi before);
    void Panel4Resize();
    void TabControl1Changing(bool& allowChange);
    void TabControl1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    void StorePage(std::int32_t n);
    void ShowPage(std::int32_t n);
    void RunGaibuProc();
    void OpenDatFile();
    // Writes the preset file; a damaged one read at start only once a copy
    // of it is kept aside (DatWriteFailure says why not).
    void SaveDatFile();
    void LoadJwfNames();
    // Any page's texts differ from what the preset file holds (as read at
    // start, or as OK saved it since).
    bool HasUnsavedEdits() const;

    // --- Editing the visible page (NameEditing.cpp) ------------------------------
    // The selected rows of a grid to and from the clipboard, and emptied.
    void CopyNames(controls::TStringGrid& grid);
    void CutNames(controls::TStringGrid& grid);
    void DeleteNames(controls::TStringGrid& grid);
    void PasteNames(controls::TStringGrid& grid);
    // The visible page's last change taken back, or done again; LabelM says which.
    void UndoPage();
    void RedoPage();
    // Every page's changes while the window is open, pages 1 to 20 (entry 0
    // unused), all within one memory: the oldest changes of any page go first.
    THistoryMemory HistoryMemory;
    std::array<TPageHistory, kPageCount + 1> History;

private:
    void FitNameColumns();
    // The damaged preset file read at start kept aside, where it still has
    // to be; false when it could not be (DatFileDamage says why).
    bool KeepDamagedPreset();
    // What the start tells of a preset file that was damaged, or that is no
    // file; nothing when there is nothing to tell.
    std::u16string PresetDamageText() const;
    std::u16string PresetNotAFileText() const;
    // What could not be read at start, and what OK will do about it.
    void WarnUnreadAtStart();
    // What the start put back of a save of the pages that was cut short.
    void TellDatFileRecovery();
    // Reads the exchange file into a new JG (with the writer reset) and
    // keeps it when it was read whole, or when there is no JG yet;
    // ExchangeReadFailure says how it went.
    bool ReadExchangeFile();
    bool ExchangeUnreadable() const { return ExchangeReadFailure && !ExchangeReadFailure->missing; }
    // OK: the pages saved and the names written, with a way back when a file
    // cannot be written; false when the user went back to the window.
    bool SaveAtOk();
    bool SavePages();
    // The names of the page written that the exchange file's code page
    // cannot hold are shown; false when the user goes back to them.
    bool NamesFitOrUserGoesOn();
    // What OK could not save and why, and the user's three ways on.
    controls::TQuestion FailedSaveQuestion() const;
    std::u16string ExchangeFailureText() const;
    // "変更を保存せずに終了しますか": whether the user ends without the edits.
    bool UserLeavesEdits();
    void RecordGeometry();
    void ClearVisiblePage();
    // Empties the name columns of both grids (the row headers stay).
    void ClearVisibleNames();

    std::int32_t VisiblePageNumber() const { return TabControl1.TabIndex() + 1; }
    // The texts the visible page shows; a page's texts shown.
    TLayerTable VisiblePage() const;
    void ShowTexts(const TLayerTable& page);
    void GridAction(controls::TStringGrid& grid, controls::TGridAction action);
    // The grids' cell editors close (what they had on the way reaches their
    // cells) and what was typed since the last change is recorded.
    void EndEditing();
    // What was typed into the visible page since its last recorded change
    // becomes one change of its history.
    void RecordTyping();
    // Runs `change` on the visible page and records it in the page's history
    // as `what`; false when it was too large to be kept (LabelM says so).
    bool ChangePage(const std::u16string& what, const std::function<void()>& change);
    // The change from `before` to `after` kept in the visible page's history;
    // false when it was too large to be kept.
    bool Remember(const TLayerTable& before, const TLayerTable& after, const std::u16string& what);
    // The visible page's last change taken back (takeBack) or done again.
    void StepHistory(bool takeBack);
    void ClearStatus();
    void ShowClipboardFailure();

    controls::TFormHost& host_;
    std::u16string exePath_;
    std::optional<controls::TBounds> shownBounds_;  // where FormShow put the window
    TLayerTable recorded_;  // the visible page as its history last recorded it
    // The pages as the preset file holds them: read at start, saved at OK.
    std::array<TLayerTable, kPageCount + 1> savedPages_;
    // What the status label shows when it has nothing else to say.
    std::u16string restingStatus_;
    bool saving_ = false;  // OK is saving: an OK or Cancel queued meanwhile does nothing
};
