// Filling the visible page from the layer-name lines of an environment file:
//   "LAYNAM_" group-digit [anything] "=" group-name "," layer-name-0 ... "," layer-name-F
// in comma-text form. Other lines are left alone.
#include <stdexcept>
#include <vector>

#include "app/Form1.h"
#include "app/Reasons.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

constexpr std::size_t kMaxLineUnits = 4096;

// A line is taken as its first 4096 units, one fewer where the cut would
// part a surrogate pair.
std::u16string_view FirstUnits(std::u16string_view line) {
    if (line.size() <= kMaxLineUnits) return line;
    std::size_t n = kMaxLineUnits;
    if (SurrogateKind(line[n - 1]) == 1 && SurrogateKind(line[n]) == 2) --n;
    return line.substr(0, n);
}

}  // namespace

void TForm1::Button4Click() {
    std::u16string start = JFile;
    if (start.empty() || !FileThere(start)) start = ExeDir;
    OpenDialog1.InitialDir = DirOfPath(start);
    OpenDialog1.FileName = NameOfPath(start);
    if (!host_.ExecuteOpenDialog(OpenDialog1)) return;

    const std::u16string chosen = OpenDialog1.FileName;
    try {
        if (ExtOfPath(chosen) != u".jwf") return;
    } catch (const std::invalid_argument&) {
        return;  // no such file could have been chosen
    }
    JFile = chosen;
    MemoT.Lines.clear();

    // A file that cannot be read leaves the grids as they were; the status
    // label says why, with the system's reason.
    platform::ReadFailure failure;
    const auto decoded = platform::ReadTextFile(chosen, &failure);
    if (!decoded) {
        LabelM.SetText(NameOfPath(chosen) + u" を読み込めませんでした" + ReasonInBrackets(failure.cause));
        return;
    }
    for (const std::u16string_view line : platform::SplitLines(decoded->text)) {
        MemoT.Lines.emplace_back(FirstUnits(line));
    }
    ChangePage(u"JWFファイルより取得", [this] { LoadJwfNames(); });
}

void TForm1::LoadJwfNames() {
    // Every line rewrites 17 cells: the grids show the result once, at the end.
    const controls::TUpdateBatch batch{&StringGrid1, &StringGrid2};
    ClearVisibleNames();

    static const std::u16string kPrefix = u"LAYNAM_";
    std::vector<std::u16string> slots(256);
    for (const std::u16string& s : MemoT.Lines) {
        if (s.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::u16string d = UpperStr(CharAt(s, 7));
        const std::u16string t = CopyFrom(s, 8);
        const std::int32_t q = PosIn(u"=", t);
        if (q < 0) continue;
        const int g = d.size() == 1 ? HexDigitValue(d[0]) : -1;
        if (g < 0) continue;
        const std::u16string v = CopyFrom(t, q + 1);
        for (auto& slot : slots) slot.clear();
        SplitComma(v, slots);
        StringGrid1.SetCell(1, g, slots[0]);
        for (int j = 0; j < 16; ++j) StringGrid2.SetCell(1, g * 16 + j, slots[static_cast<std::size_t>(j + 1)]);
    }
}
