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
// A whole file has at least its 5467 lines, the last one ended: by that the
// start tells a whole copy that an interrupted save left beside it from a
// cut one (razodira::RecoverInterruptedSave).
#include <algorithm>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

constexpr std::size_t kLinesPerPage = kPageTexts;
constexpr std::size_t kHeaderLines = 7;
constexpr std::size_t kPresetLines = kHeaderLines + TForm1::kPageCount * kLinesPerPage;  // 5467
constexpr std::size_t kPlaceDpiLine = kPresetLines + 1;

// The lines of a preset file's text as they are read: up to the density's
// line, the rest ignored.
std::vector<std::u16string_view> PresetLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines = platform::SplitLines(text);
    if (lines.size() > kPlaceDpiLine) lines.resize(kPlaceDpiLine);
    return lines;
}

// A preset file as SaveDatFile writes it whole: all its lines there, the
// last one ended. A save cut short (a crash, a power cut) leaves fewer.
bool IsWholePreset(std::u16string_view text) {
    const bool lastLineEnded = !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
    return lastLineEnded && PresetLines(text).size() >= kPresetLines;
}

// A text must stay on its own line: a line break (or a NUL, which ends the
// text when read) inside it would shift every later line of the file.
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
    Fmw = 480;
    Fmh = 320;
    FmDpi = 0;
    P4w = 240;
    JFile.clear();
    LayN = 1;

    DatFileUnreadable = false;
    DatFileReadError.clear();
    // Pages that an interrupted save left beside the file come back first;
    // where they could not take its place they are read where they are.
    DatFileRecovery = razodira::RecoverInterruptedSave(DatFile, IsWholePreset);
    const std::u16string& source =
        DatFileRecovery.recovered || DatFileRecovery.source.empty() ? DatFile : DatFileRecovery.source;
    if (!FileThere(source)) return;
    platform::ReadFailure failure;
    const auto decoded = platform::ReadTextFile(source, &failure);
    if (!decoded) {
        // There but not read (another program holds it open for writing, no
        // access): the pages start empty, as on a first run, but the stored
        // ones must survive OK.
        DatFileUnreadable = !failure.missing;
        DatFileReadError = failure.reason;
        return;
    }
    const auto lines = PresetLines(decoded->text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        switch (i + 1) {
            case kPlaceDpiLine: FmDpi = std::max(ToInt(line), 0); break;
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
    // The new file replaces the old one only once it is complete: a failed
    // save keeps the pages stored before. A preset file marked read-only is
    // the user's way of keeping the pages as they are: no failure to tell.
    platform::WriteFailure failure;
    DatWriteFailure.reset();
    if (!platform::WriteTextLines(DatFile, lines, true, &failure) && !failure.readOnly) DatWriteFailure = failure;
}
