// Editing the visible page beyond typing: the selected rows of a grid copied
// to the clipboard, cut, emptied, or filled from it as spreadsheets paste;
// and every change of the page kept in its history, to be taken back and
// done again. LabelM says what a paste or an undo did, or that a change
// was too large to be taken back, until the next edit.
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "app/NameBlocks.h"
#include "util/MyFunc.h"

namespace {

std::vector<std::u16string> SelectedNames(const controls::TStringGrid& grid) {
    std::vector<std::u16string> names;
    const controls::TRowRange rows = grid.Selection();
    for (std::int32_t r = rows.top; r <= rows.bottom; ++r) names.push_back(grid.Cell(1, r));
    return names;
}

void EmptySelectedNames(controls::TStringGrid& grid) {
    const controls::TUpdateBatch batch{&grid};
    const controls::TRowRange rows = grid.Selection();
    for (std::int32_t r = rows.top; r <= rows.bottom; ++r) grid.SetCell(1, r, u"");
}

}  // namespace

void TForm1::GridAction(controls::TStringGrid& grid, controls::TGridAction action) {
    switch (action) {
        case controls::TGridAction::Copy: CopyNames(grid); break;
        case controls::TGridAction::Cut: CutNames(grid); break;
        case controls::TGridAction::Paste: PasteNames(grid); break;
        case controls::TGridAction::Delete: DeleteNames(grid); break;
    }
}

void TForm1::CopyNames(controls::TStringGrid& grid) {
    if (!host_.SetClipboardText(CopiedNamesText(SelectedNames(grid)))) ShowClipboardFailure();
}

// Names that did not reach the clipboard stay where they are.
void TForm1::CutNames(controls::TStringGrid& grid) {
    if (!host_.SetClipboardText(CopiedNamesText(SelectedNames(grid)))) {
        ShowClipboardFailure();
        return;
    }
    ChangePage(u"切り取り", [&grid] { EmptySelectedNames(grid); });
}

void TForm1::DeleteNames(controls::TStringGrid& grid) {
    ChangePage(u"削除", [&grid] { EmptySelectedNames(grid); });
}

// A cell being edited takes a single name at its caret, as typed; several
// names end the editing and fill the rows, as on a cell not being edited.
// The rows filled are selected afterwards.
void TForm1::PasteNames(controls::TStringGrid& grid) {
    const std::optional<std::u16string> text = host_.ClipboardText();
    if (!text) return;
    const std::vector<std::u16string> names = PastedNames(*text);
    if (names.empty()) return;
    if (grid.Editing() && names.size() == 1) {
        grid.InsertInEditor(names.front());
        return;
    }
    grid.EndEditing();
    const TPastePlan plan = PlanPaste(names, grid.Selection(), grid.RowCount());
    const auto filled = static_cast<std::int32_t>(plan.names.size());
    const bool kept = ChangePage(u"貼り付け", [&grid, &plan, filled] {
        const controls::TUpdateBatch batch{&grid};
        for (std::int32_t i = 0; i < filled; ++i) grid.SetCell(1, plan.top + i, plan.names[static_cast<std::size_t>(i)]);
        grid.SelectRows(plan.top, plan.top + filled - 1);
    });
    std::u16string status = IntStr(filled) + u"行を貼り付けました";
    if (plan.leftOut > 0) status += u"（最終行を超える" + IntStr(plan.leftOut) + u"行は貼り付けていません）";
    if (!kept) status += u"（大きすぎるため元に戻せません）";
    LabelM.SetText(status);
}

void TForm1::UndoPage() { StepHistory(true); }

void TForm1::RedoPage() { StepHistory(false); }

void TForm1::StepHistory(bool takeBack) {
    EndEditing();
    TLayerTable page = recorded_;
    TPageHistory& history = History[static_cast<std::size_t>(VisiblePageNumber())];
    const std::optional<std::u16string> what = takeBack ? history.Undo(page) : history.Redo(page);
    if (!what) {
        LabelM.SetText(takeBack ? u"元に戻せる変更はありません" : u"やり直せる変更はありません");
        return;
    }
    ShowTexts(page);
    LabelM.SetText(u"「" + *what + (takeBack ? u"」を元に戻しました" : u"」をやり直しました"));
}

void TForm1::EndEditing() {
    StringGrid1.EndEditing();
    StringGrid2.EndEditing();
    RecordTyping();
}

void TForm1::RecordTyping() {
    TLayerTable typed = VisiblePage();
    const TLayerTable before = std::exchange(recorded_, std::move(typed));
    Remember(before, recorded_, u"入力");
}

bool TForm1::ChangePage(const std::u16string& what, const std::function<void()>& change) {
    EndEditing();
    const TLayerTable before = recorded_;
    change();
    recorded_ = VisiblePage();
    ClearStatus();
    return Remember(before, recorded_, what);
}

bool TForm1::Remember(const TLayerTable& before, const TLayerTable& after, const std::u16string& what) {
    TPageHistory& history = History[static_cast<std::size_t>(VisiblePageNumber())];
    if (history.Record(before, after, what) || !history.LastTooLarge()) return true;
    LabelM.SetText(u"「" + what + u"」は大きすぎるため、元に戻せません");
    return false;
}

// Back to what the label says while nothing happens (that no exchange file
// was found, or nothing).
void TForm1::ClearStatus() {
    if (LabelM.Text() != restingStatus_) LabelM.SetText(restingStatus_);
}

void TForm1::ShowClipboardFailure() { LabelM.SetText(u"クリップボードを使えませんでした"); }
