// The preset file beside the executable: window geometry, the environment
// file chosen last, the page chosen last and the 20 pages, one text a line.
//
//   line 1..5   Fmx, Fmy, Fmw, Fmh, P4w (pixels at 96 DPI, whatever the
//               screen's density; the place as older versions kept it:
//               see app/WindowPlace.h)
//   line 6      JFile
//   line 7      LayN (1 to 20; anything else reads as 1)
//   line 8 + (p - 1) * 273 + r   page p: r = 0 comment, 1..16 group names,
//                                17..272 layer names
//   line 5468   FmDpi, the density by which lines 1 and 2 were converted,
//               written only where there is one (where the monitors differ
//               in density: see app/WindowPlace.h). Older versions read the
//               first 5467 lines and leave the rest: they read this file as
//               before, and what they write has no line 5468, whose place
//               they convert by the window's density, as this version does
//               without it.
//
// A whole file has at least its 5467 lines, the last one ended, and no NUL
// (no text holds one): by that the start tells a whole copy that an
// interrupted save left beside it from a cut one
// (razodira::RecoverInterruptedSave), and a damaged file from a whole one.
//
// Read: by its byte-order mark; without one as UTF-8 where its bytes are
// UTF-8 (t506 has always written UTF-8 with the mark, which an editor may
// drop), else in the ANSI code page (a file an editor saved so). A NUL is a
// character of its line, never the end of the file: a file that is not
// whole is read as far as it goes, and kept aside (KeepDamagedCopy) before
// a save replaces it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/WindowPlace.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

constexpr std::size_t kLinesPerPage = kPageTexts;
constexpr std::size_t kHeaderLines = 7;
constexpr std::size_t kPresetLines = kHeaderLines + TForm1::kPageCount * kLinesPerPage;  // 5467
constexpr std::size_t kPlaceDpiLine = kPresetLines + 1;

bool LastLineEnded(std::u16string_view text) { return !text.empty() && (text.back() == u'\n' || text.back() == u'\r'); }

// A preset file as SaveDatFile writes it whole: all its lines there, the
// last one ended, no NUL. A save cut short (a crash, a power cut) leaves
// fewer lines; a disk that lost what it was given leaves NULs.
bool IsWholePreset(std::u16string_view text) {
    return LastLineEnded(text) && text.find(u'\0') == std::u16string_view::npos &&
           platform::SplitLines(text, platform::NulCharacter::InLine).size() >= kPresetLines;
}

// A line of the file without its NULs; whether it held any.
std::u16string WithoutNul(std::u16string_view line, bool& heldNul) {
    std::u16string text(line);
    heldNul = std::erase(text, u'\0') > 0;
    return text;
}

// What was lost of a file of `lines` lines, of which `wholeLines` were read
// whole (the last one, unended, may be cut): the first page not read whole.
void FindUnreadPages(std::size_t lines, std::size_t wholeLines, TPresetDamage& damage) {
    if (wholeLines >= kPresetLines) return;
    const std::size_t firstUnread = wholeLines;  // its index
    if (firstUnread < kHeaderLines) {
        damage.firstUnreadPage = 1;
        return;
    }
    const std::size_t k = firstUnread - kHeaderLines;
    damage.firstUnreadPage = static_cast<std::int32_t>(k / kLinesPerPage) + 1;
    damage.firstPartlyRead = k % kLinesPerPage > 0 || lines > wholeLines;
}

// A text must stay on its own line: a line break inside it would shift
// every later line of the file (and a NUL would make it a damaged one).
std::u16string OneLine(const std::u16string& text) {
    std::u16string line = text;
    for (char16_t& c : line) {
        if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
    }
    return line;
}

}  // namespace

void TForm1::OpenDatFile() {
    Fmx = 50;
    Fmy = 50;
    Fmw = kDesignWidth;
    Fmh = kDesignHeight;
    FmDpi = 0;
    P4w = 240;
    JFile.clear();
    LayN = 1;

    DatFileUnreadable = false;
    DatFileReadFailure = {};
    DatFileDamage = {};
    // Pages that an interrupted save left beside the file come back first;
    // where they could not take its place they are read where they are.
    DatFileRecovery = razodira::RecoverInterruptedSave(DatFile, IsWholePreset);
    const std::u16string& source =
        DatFileRecovery.recovered || DatFileRecovery.source.empty() ? DatFile : DatFileRecovery.source;
    platform::ReadFailure failure;
    const auto decoded = platform::ReadTextFile(source, &failure, platform::UnmarkedText::Utf8WhereValid);
    if (!decoded) {
        // Missing: the first run. There but not read (another program holds
        // it open for writing, no access): the pages start empty, as on a
        // first run, but the stored ones must survive OK. A folder under its
        // name is told at start.
        DatFileUnreadable = !failure.missing;
        DatFileReadFailure = failure;
        return;
    }
    const std::u16string_view text = decoded->text;
    std::vector<std::u16string_view> lines = platform::SplitLines(text, platform::NulCharacter::InLine);
    // The lines read whole: an unended last line may have been cut short.
    const std::size_t wholeLines = LastLineEnded(text) || lines.empty() ? lines.size() : lines.size() - 1;
    if (lines.size() > kPlaceDpiLine) lines.resize(kPlaceDpiLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool heldNul = false;
        const std::u16string line = WithoutNul(lines[i], heldNul);
        if (heldNul) {
            DatFileDamage.heldNul = true;
            if (i >= kHeaderLines && i < kPresetLines) {
                const auto page = static_cast<std::int32_t>((i - kHeaderLines) / kLinesPerPage) + 1;
                if (DatFileDamage.pagesWithNul.empty() || DatFileDamage.pagesWithNul.back() != page) {
                    DatFileDamage.pagesWithNul.push_back(page);
                }
            }
        }
        switch (i + 1) {
            case kPlaceDpiLine:
                // A density cut short would place the window wrongly.
                if (i < wholeLines) FmDpi = std::max(ToInt(line), 0);
                break;
            case 1: Fmx = ToInt(line); break;
            case 2: Fmy = ToInt(line); break;
            case 3: Fmw = ToInt(line); break;
            case 4: Fmh = ToInt(line); break;
            case 5: P4w = ToInt(line); break;
            case 6: JFile = line; break;
            case 7:
                LayN = ToInt(line);
                if (LayN < 1 || LayN > kPageCount) LayN = 1;
                break;
            default: {
                const std::size_t k = i - kHeaderLines;
                PageText(LayTbl[k / kLinesPerPage + 1], k % kLinesPerPage) = line;
            }
        }
    }
    FindUnreadPages(lines.size(), wholeLines, DatFileDamage);
    DatFileDamage.empty = text.empty();
    DatFileDamage.damaged = DatFileDamage.firstUnreadPage > 0 || DatFileDamage.heldNul;
    // Kept aside now, so that the user hears its name; failing that, before
    // OK saves.
    KeepDamagedPreset();
}

bool TForm1::KeepDamagedPreset() {
    if (!DatFileDamage.NeedsKeeping()) return true;
    platform::WriteFailure failure;
    if (const std::optional<std::u16string> kept = platform::KeepDamagedCopy(DatFile, &failure)) {
        DatFileDamage.keptAs = *kept;
        DatFileDamage.keepFailure = {};
        return true;
    }
    DatFileDamage.keepFailure = failure;
    return false;
}

void TForm1::SaveDatFile() {
    std::vector<std::u16string> lines;
    lines.reserve(kPresetLines);
    for (const std::int32_t n : {Fmx, Fmy, Fmw, Fmh, P4w}) lines.push_back(IntStr(n));
    lines.push_back(OneLine(JFile));
    lines.push_back(IntStr(LayN));
    for (std::int32_t p = 1; p <= kPageCount; ++p) {
        const TLayerTable& page = LayTbl[static_cast<std::size_t>(p)];
        lines.push_back(OneLine(page.Comment));
        for (const auto& name : page.lgp) lines.push_back(OneLine(name));
        for (const auto& name : page.lay) lines.push_back(OneLine(name));
    }
    if (FmDpi > 0) lines.push_back(IntStr(FmDpi));
    DatWriteFailure.reset();
    // A damaged file read at start is not replaced before a copy of it is
    // kept aside.
    if (!KeepDamagedPreset()) {
        DatWriteFailure = DatFileDamage.keepFailure;
        return;
    }
    // The new file replaces the old one only once it is complete: a failed
    // save keeps the pages stored before. A preset file marked read-only is
    // the user's way of keeping the pages as they are: no failure to tell.
    platform::WriteFailure failure;
    if (!platform::WriteTextLines(DatFile, lines, true, &failure) && !failure.readOnly) DatWriteFailure = failure;
}
