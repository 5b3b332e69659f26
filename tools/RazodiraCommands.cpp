// The inspector's commands. Usage errors: a usage message on the error
// stream, exit status 2, before any file is read or written. A file that is
// there but cannot be read, or an OUT that cannot be written: a message
// naming the file and the reason, exit status 1. A missing FILE or IN
// warns and goes on with the initial values, as the library does.
#include "tools/RazodiraCommands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/RazOdira.h"
#include "exchange/RenderSvg.h"
#include "platform/Platform.h"
#include "platform/RunProgram.h"
#include "tools/JsonWriter.h"
#include "util/MyFunc.h"

namespace inspector {
namespace {

using Args = std::span<const std::u16string>;

// Text of ours or the user's, for the output streams.
std::string U8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

// A whole decimal Integer, as typed; nothing for anything else.
std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
    const std::string digits = U8(text);
    std::int32_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // std::from_chars accepts only an optional minus sign and decimal digits, and the whole text
    // must be used up. So "", "+5" and " 5" fail, "12x" stops at the 'x' and fails, and
    // "2147483648" comes back as result_out_of_range and fails too.
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The process-wide settings a run may change, given back when it ends: the
// code page that --acp sets, and the Escape key, which the inspector never
// watches (the library's bulk writers would stop at an Escape pressed in
// any window while it runs).
class TProcessSettings {
public:
    // The hook always answers false, so no Escape press is ever reported while this object lives.
    TProcessSettings() { platform::SetEscapeKeyHook([] { return false; }); }
    ~TProcessSettings() {
        // This object is a local of Run, so the destructor runs on every way out of Run, whether a
        // usage error, a failure, success or a caught exception. It resets the code page with 0
        // and clears the hook with an empty function.
        platform::SetAnsiCodePage(0);
        platform::SetEscapeKeyHook({});
    }
    // Not copyable, so only the one object in Run resets the settings, and it does so once.
    TProcessSettings(const TProcessSettings&) = delete;
    TProcessSettings& operator=(const TProcessSettings&) = delete;
};

// --- The exchange data as JSON --------------------------------------------------------------

// One Write per kind of value; Field names a value inside an object.
void Write(TJsonWriter& w, std::int32_t n);
// These declarations come before Field and Object so that the call Write(w, value) inside those
// templates can see them. Argument-dependent lookup at instantiation would not find overloads in
// this namespace for int, double, bool, std::u16string, spans or vectors.
void Write(TJsonWriter& w, double x);
void Write(TJsonWriter& w, bool b);
void Write(TJsonWriter& w, const std::u16string& text);
void Write(TJsonWriter& w, const TJwwEntAttr& a);
void Write(TJsonWriter& w, const TJwwEntLine& e);
void Write(TJsonWriter& w, const TJwwEntText& e);
template <typename T>
void Write(TJsonWriter& w, std::span<const T> values);
template <typename T>
void Write(TJsonWriter& w, const std::vector<T>& values);

template <typename T>
void Field(TJsonWriter& w, std::string_view key, const T& value) {
    // Key sets the writer's after-key flag, so the value written next follows on the same line
    // with no comma or line break of its own.
    w.Key(key);
    Write(w, value);
}

// An object of named values: Object(w, "x", x, "y", y ...).
void Fields(TJsonWriter&) {}

template <typename T, typename... More>
void Fields(TJsonWriter& w, std::string_view key, const T& value, const More&... more) {
    // Each call takes off one key and value pair and ends at the empty Fields overload, so the
    // arguments must come in pairs; an odd count does not compile.
    Field(w, key, value);
    Fields(w, more...);
}

template <typename... Pairs>
void Object(TJsonWriter& w, const Pairs&... pairs) {
    // Nested records such as att go through their own Write and become objects inside this one.
    w.BeginObject();
    Fields(w, pairs...);
    w.EndObject();
}

void Write(TJsonWriter& w, std::int32_t n) { w.Int(n); }
void Write(TJsonWriter& w, double x) { w.Real(x); }
void Write(TJsonWriter& w, bool b) { w.Bool(b); }
void Write(TJsonWriter& w, const std::u16string& text) { w.Text(text); }

void Write(TJsonWriter& w, const TJwwMojisyu& m) { Object(w, "mw", m.mw, "mh", m.mh, "md", m.md, "col", m.col); }

void Write(TJsonWriter& w, const TJwwIndPoint& p) { Object(w, "flg", p.flg, "x", p.x, "y", p.y, "sta", p.sta); }

// An entry of the element order table: [kind, position].
void Write(TJsonWriter& w, const TJwwEntNo& e) {
    // Written as a two-element array, unlike the other records, which are objects with named
    // fields.
    w.BeginArray();
    w.Int(e.yn);
    w.Int(e.no);
    w.EndArray();
}

void Write(TJsonWriter& w, const TJwwEntAttr& a) {
    Object(w, "IPNo", a.IPNo, "LGrp", a.LGrp, "Lay", a.Lay, "Col", a.Col, "Ltp", a.Ltp, "Wid", a.Wid, "Attr", a.Attr);
}

void Write(TJsonWriter& w, const TJwwEntLine& e) {
    // att is written by the TJwwEntAttr overload, so every element's attributes show up as a
    // nested object.
    Object(w, "att", e.att, "CrvNo", e.CrvNo, "x1", e.x1, "y1", e.y1, "x2", e.x2, "y2", e.y2);
}

void Write(TJsonWriter& w, const TJwwEntCircle& e) { Object(w, "att", e.att, "cx", e.cx, "cy", e.cy, "cr", e.cr); }

void Write(TJsonWriter& w, const TJwwEntArc& e) {
    Object(w, "att", e.att, "cx", e.cx, "cy", e.cy, "cr", e.cr, "sa", e.sa, "ea", e.ea, "he", e.he, "ka", e.ka);
}

void Write(TJsonWriter& w, const TJwwEntText& e) {
    Object(w, "att", e.att, "no", e.no, "cc", e.cc, "cn", e.cn, "mw", e.mw, "mh", e.mh, "md", e.md, "x1", e.x1, "y1",
           e.y1, "x2", e.x2, "y2", e.y2, "fo", e.fo, "st", e.st);
}

void Write(TJsonWriter& w, const TJwwEntPnt& e) { Object(w, "att", e.att, "px", e.px, "py", e.py); }

void Write(TJsonWriter& w, const TJwwEntMark& e) {
    Object(w, "att", e.att, "px", e.px, "py", e.py, "bai", e.bai, "ang", e.ang, "cod", e.cod);
}

// lin and txt go through the line and text overloads, so each of them brings its own att object
// besides the dimension's own.
void Write(TJsonWriter& w, const TJwwEntDim& e) { Object(w, "att", e.att, "lin", e.lin, "txt", e.txt); }

void Write(TJsonWriter& w, const TJwwEntBlk& e) { Object(w, "att", e.att, "px", e.px, "py", e.py, "nam", e.nam); }

void Write(TJsonWriter& w, const TJwwEntSld2& e) {
    Object(w, "att", e.att, "Color", e.Color, "x1", e.x1, "y1", e.y1, "x2", e.x2, "y2", e.y2);
}

void Write(TJsonWriter& w, const TJwwEntSld3& e) {
    Object(w, "att", e.att, "Color", e.Color, "x1", e.x1, "y1", e.y1, "x2", e.x2, "y2", e.y2, "x3", e.x3, "y3", e.y3);
}

void Write(TJsonWriter& w, const TJwwEntSld4& e) {
    Object(w, "att", e.att, "Color", e.Color, "x1", e.x1, "y1", e.y1, "x2", e.x2, "y2", e.y2, "x3", e.x3, "y3", e.y3,
           "x4", e.x4, "y4", e.y4);
}

// The round solids: their common fields, then the circular ones' code or
// the ring ones' inner radius.
template <typename Solid>
void WriteRoundSolid(TJsonWriter& w, const Solid& e, std::string_view lastKey, const auto& last) {
    // The common fields come in a fixed order and the last pair is whatever the caller passes, so
    // the two kinds differ only in their final key.
    Object(w, "att", e.att, "Color", e.Color, "cx", e.cx, "cy", e.cy, "cr", e.cr, "he", e.he, "ka", e.ka, "sa", e.sa,
           "da", e.da, lastKey, last);
}

// The circular kind ends with "fl".
void Write(TJsonWriter& w, const TJwwEntSldC& e) { WriteRoundSolid(w, e, "fl", e.fl); }
// The ring kind ends with its inner radius, "ri".
void Write(TJsonWriter& w, const TJwwEntSldD& e) { WriteRoundSolid(w, e, "ri", e.ri); }

template <typename T>
void Write(TJsonWriter& w, std::span<const T> values) {
    // An empty span gives "[]" on one line, because the writer's End puts the line break and
    // indent only before the close of a level that got a value.
    w.BeginArray();
    for (const T& value : values) Write(w, value);
    w.EndArray();
}

template <typename T>
void Write(TJsonWriter& w, const std::vector<T>& values) {
    // The vector has to be turned into a span by hand: deduction of T for a std::span<const T>
    // parameter does not consider the conversion from a vector.
    Write(w, std::span<const T>(values));
}

// The valid entries of a table: 0 to count - 1, never past its storage.
template <typename T>
void Table(TJsonWriter& w, std::string_view key, const std::vector<T>& table, std::int32_t count) {
    // The count is stored in the data and can disagree with the vector's size. The span's length
    // is what ValidCount gives for the two, and it always starts at element 0.
    w.Key(key);
    Write(w, std::span<const T>(table.data(), ValidCount(table, count)));
}

// The keys come in a fixed order. Field writes a member whole, and Table writes only as many
// entries of a table as its count field allows.
void Dump(TJsonWriter& w, const TJGdata& jg) {
    w.BeginObject();
    Field(w, "MojiCode", jg.MojiCode);
    Field(w, "ZumenFile", jg.ZumenFile);
    Field(w, "Jikukaku", jg.Jikukaku);
    Field(w, "LGrpScale", jg.LGrpScale);
    Field(w, "ZumenXsize", jg.ZumenXsize);
    Field(w, "ZumenYsize", jg.ZumenYsize);
    // Starting at Mojisyu + 1 leaves out element 0, so the array must hold at least 11 entries.
    Field(w, "Mojisyu", std::span<const TJwwMojisyu>(jg.Mojisyu + 1, 10));  // text kinds 1 to 10
    Field(w, "RGB", jg.RGB);
    Field(w, "Zusun", jg.Zusun);
    Field(w, "AreaX1", jg.AreaX1);
    Field(w, "AreaY1", jg.AreaY1);
    Field(w, "AreaX2", jg.AreaX2);
    Field(w, "AreaY2", jg.AreaY2);
    Field(w, "CurLGrp", jg.CurLGrp);
    Field(w, "CurLay", jg.CurLay);
    Field(w, "CurCol", jg.CurCol);
    Field(w, "CurLtp", jg.CurLtp);
    Field(w, "CurWid", jg.CurWid);
    Field(w, "CurMjs", jg.CurMjs);
    Field(w, "CurMjsW", jg.CurMjsW);
    Field(w, "CurMjsH", jg.CurMjsH);
    Field(w, "CurMjsD", jg.CurMjsD);
    Field(w, "CurMjsC", jg.CurMjsC);
    Field(w, "CurFont", jg.CurFont);
    Field(w, "IPoints", jg.IPoints);
    Field(w, "IPointN", jg.IPointN);
    Field(w, "WidF", jg.WidF);
    Field(w, "LGrpStat", jg.LGrpStat);
    Field(w, "LGrpName", jg.LGrpName);
    Field(w, "LayStat", jg.LayStat);
    Field(w, "LayName", jg.LayName);
    // The order table is bounded by EntN, the same count that ReportSkipped and Stats print.
    Table(w, "EntNo", jg.EntNo, jg.EntN);
    Table(w, "EntLine", jg.EntLine, jg.EntLineN);
    Table(w, "EntCirc", jg.EntCirc, jg.EntCircN);
    Table(w, "EntArc", jg.EntArc, jg.EntArcN);
    Table(w, "EntText", jg.EntText, jg.EntTextN);
    Table(w, "EntPnt", jg.EntPnt, jg.EntPntN);
    Table(w, "EntMark", jg.EntMark, jg.EntMarkN);
    Table(w, "EntDim", jg.EntDim, jg.EntDimN);
    Table(w, "EntBlk", jg.EntBlk, jg.EntBlkN);
    Table(w, "EntSld2", jg.EntSld2, jg.EntSld2N);
    Table(w, "EntSld3", jg.EntSld3, jg.EntSld3N);
    Table(w, "EntSld4", jg.EntSld4, jg.EntSld4N);
    Table(w, "EntSldC", jg.EntSldC, jg.EntSldCN);
    Table(w, "EntSldE", jg.EntSldE, jg.EntSldEN);
    Table(w, "EntSldO", jg.EntSldO, jg.EntSldON);
    Table(w, "EntSldG", jg.EntSldG, jg.EntSldGN);
    Field(w, "EntSunLine", jg.EntSunLine);
    w.EndObject();
}

// --- Commands ------------------------------------------------------------------------------

struct TContext {
    // A view into Run's arguments, valid only as long as they are.
    Args args;  // the command's own arguments
    std::ostream& out;
    std::ostream& err;
};

// Loads FILE. A missing file warns and leaves the initial values; a file that
// is there but cannot be read is a failure, reported here.
bool Load(TJGdata& jg, const std::u16string& file, std::ostream& err) {
    platform::ReadFailure failure;
    if (jg.OpenTempFile(file, &failure)) return true;
    // A missing file counts as success for the caller, which goes on with jg as the failed open
    // left it.
    if (failure.missing) {
        err << "razodira: warning: no file " << U8(file) << "; initial values follow\n";
        return true;
    }
    err << "razodira: cannot read " << U8(file) << ": " << U8(failure.reason) << '\n';
    return false;
}

// The encoding the load found, as it read the file: the file is read once,
// and what is reported is what was read.
std::string EncodingName(const TJGdata& jg) {
    // No encoding is recorded when nothing was read, as after the missing-file warning in Load.
    if (!jg.FileEncoding) return "none (not read)";
    switch (*jg.FileEncoding) {
        case platform::TextEncoding::Utf8Bom: return "UTF-8 with byte-order mark";
        case platform::TextEncoding::Utf16LE: return "UTF-16 little-endian";
        case platform::TextEncoding::Utf16BE: return "UTF-16 big-endian";
        // ANSI leaves the switch so the code page in effect is reported, which may be the one
        // --acp set. Any value not listed here ends up there too.
        case platform::TextEncoding::Ansi: break;
    }
    return "ANSI code page " + std::to_string(platform::AnsiCodePage());
}

int Stats(const TContext& c) {
    TJGdata jg;
    if (!Load(jg, c.args[0], c.err)) return kFailure;
    std::ostream& out = c.out;
    out << "encoding: " << EncodingName(jg) << '\n';
    // Printed one per line in this order; EntN, the length of the order table, follows on its own.
    const std::pair<const char*, std::int32_t> counts[] = {
        {"EntLine", jg.EntLineN}, {"EntCirc", jg.EntCircN}, {"EntArc", jg.EntArcN},   {"EntText", jg.EntTextN},
        {"EntPnt", jg.EntPntN},   {"EntMark", jg.EntMarkN}, {"EntDim", jg.EntDimN},   {"EntBlk", jg.EntBlkN},
        {"EntSld2", jg.EntSld2N}, {"EntSld3", jg.EntSld3N}, {"EntSld4", jg.EntSld4N}, {"EntSldC", jg.EntSldCN},
        {"EntSldE", jg.EntSldEN}, {"EntSldO", jg.EntSldON}, {"EntSldG", jg.EntSldGN}};
    for (const auto& [name, count] : counts) out << name << ": " << count << '\n';
    out << "EntN: " << jg.EntN << '\n';
    out << "current layer group: " << jg.CurLGrp << '\n' << "current layer: " << jg.CurLay << '\n';
    // Only names that are not empty are listed. The digit before a layer's dash is i / 16, so
    // index 35 puts 2 there.
    const auto digit = [](std::size_t n) { return static_cast<char>(HexDigit(static_cast<std::int32_t>(n))); };
    for (std::size_t g = 0; g < jg.LGrpName.size(); ++g)
        if (!jg.LGrpName[g].empty()) out << "layer group " << digit(g) << ": " << U8(jg.LGrpName[g]) << '\n';
    for (std::size_t i = 0; i < jg.LayName.size(); ++i)
        if (!jg.LayName[i].empty())
            out << "layer " << digit(i / 16) << '-' << digit(i) << ": " << U8(jg.LayName[i]) << '\n';
    return kSuccess;
}

int DumpCommand(const TContext& c) {
    TJGdata jg;
    if (!Load(jg, c.args[0], c.err)) return kFailure;
    TJsonWriter writer(c.out);
    Dump(writer, jg);
    // The writer ends with the closing brace, so the output's last line break comes from here.
    c.out << '\n';
    return kSuccess;
}

// The overrides of the bulk writers, in the order of their arguments a1 ... a8;
// each keeps the element's own value (-1) unless given.
constexpr std::u16string_view kOverrideOptions[] = {u"--lgrp", u"--lay", u"--col", u"--ltp",
                                                    u"--wid",  u"--mcol", u"--mbs", u"--scol"};

// Returns kUsageError so each parsing error can end with return RewriteUsage(...).
int RewriteUsage(std::ostream& err, const std::string& why) {
    err << "razodira: rewrite: " << why << '\n'
        << "usage: razodira [--acp N] rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N] [--wid N]"
           " [--mcol N] [--mbs N] [--scol N] IN OUT\n";
    return kUsageError;
}

// What the bulk writer left out, by reason: how many, and the first of their
// positions in file order (0-based, as EntSkipped gives them).
void ReportSkipped(const TJGdata& jg, const std::u16string& in, std::ostream& err) {
    // Nothing is printed when every element was written.
    if (jg.EntSkipped.empty()) return;
    constexpr std::size_t kPositionsShown = 10;
    err << "razodira: " << jg.EntSkipped.size() << " of " << jg.EntN << " elements of " << U8(in)
        << " not written (positions from 0 in file order):\n";
    // The distinct reasons, in the order of their first occurrence in the file, so the report
    // follows the file.
    std::vector<TSkipReason> reasons;
    for (const TSkipReason reason : jg.EntSkippedReason)
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
    for (const TSkipReason reason : reasons) {
        std::size_t count = 0;
        std::string positions;
        // EntSkipped and EntSkippedReason are read in step at the same index k, so they must have
        // the same length.
        for (std::size_t k = 0; k < jg.EntSkipped.size(); ++k) {
            if (jg.EntSkippedReason[k] != reason) continue;
            // Only the first ten positions are listed, but count keeps going. Twelve skips for one
            // reason print "12 (p1, ..., p10 ...)".
            if (++count <= kPositionsShown) positions += (count > 1 ? ", " : "") + std::to_string(jg.EntSkipped[k]);
        }
        if (count > kPositionsShown) positions += " ...";
        err << "  " << U8(SkipReasonText(reason, TLanguage::English)) << ": " << count << " (" << positions << ")\n";
    }
}

int Rewrite(const TContext& c) {
    bool polylines = false;
    // -1 in a slot means the element's own value is kept, per kOverrideOptions.
    std::int32_t o[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::u16string> files;
    const Args& args = c.args;
    // Options and file names can come in any order. A repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        if (arg == u"--polylines") {
            polylines = true;
            continue;
        }
        // The option's index in kOverrideOptions picks its argument slot, from a1 for --lgrp to a8
        // for --scol.
        const auto* option = std::find(std::begin(kOverrideOptions), std::end(kOverrideOptions), arg);
        if (option == std::end(kOverrideOptions)) {
            // Only arguments starting with "--" count as options here, so "-x" is taken as a file
            // name.
            if (arg.starts_with(u"--")) return RewriteUsage(c.err, "unknown option " + U8(arg));
            files.push_back(arg);
            continue;
        }
        // The value is taken before any check for "--", so "--col -3" works. "--col -1" is the
        // same as leaving the option out.
        if (i + 1 >= args.size()) return RewriteUsage(c.err, U8(arg) + " needs a number");
        const auto value = ParseInteger(args[++i]);
        if (!value) return RewriteUsage(c.err, U8(arg) + " needs a 32-bit integer, not " + U8(args[i]));
        o[option - std::begin(kOverrideOptions)] = *value;
    }
    // Exactly two file names: IN first, then OUT.
    if (files.size() != 2) return RewriteUsage(c.err, "IN and OUT are needed");

    TJGdata jg;
    if (!Load(jg, files[0], c.err)) return kFailure;
    jg.S_Init();
    const bool whole = polylines ? jg.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7])
                                 : jg.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    // When the bulk writer stops early, OUT is not touched at all, and the skipped report is left
    // out too.
    if (!whole) {
        c.err << "razodira: stopped before every element was written; " << U8(files[1]) << " not written\n";
        return kFailure;
    }
    ReportSkipped(jg, files[0], c.err);
    // The save gives no reason, so only the file name is reported.
    if (!jg.SaveTempFile(files[1])) {
        c.err << "razodira: cannot write " << U8(files[1]) << '\n';
        return kFailure;
    }
    return kSuccess;
}

// Bytes written to a stream, kept in pieces of about 1 MiB: the picture of a
// large drawing is written out without ever being copied whole.
class TPieces final : public std::streambuf {
public:
    // The view stays valid until the next write, which may add a piece and move the vector.
    std::span<const std::string> Pieces() const { return pieces_; }

protected:
    // A new piece starts only when there is none yet or the last one has reached 1 MiB. A write is
    // never split, so a piece can pass 1 MiB by up to one write. For example, a piece 10 bytes
    // short of 1 MiB that takes a 100-byte write ends 90 bytes over. The extra 4096 reserved lets
    // such a last write fit without a reallocation.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (pieces_.empty() || pieces_.back().size() >= kPiece) {
            pieces_.emplace_back();
            pieces_.back().reserve(kPiece + 4096);
        }
        pieces_.back().append(s, static_cast<std::size_t>(n));
        return n;
    }
    // No put area is ever set, so each single character the stream writes arrives here. For eof it
    // returns not_eof, which tells the stream the call did not fail.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<std::string> pieces_;
};

int RenderUsage(std::ostream& err, const std::string& why) {
    err << "razodira: render: " << why << '\n'
        << "usage: razodira [--acp N] render FILE -o OUT.svg [--after FILE2] [--width PIXELS] [--png]\n";
    return kUsageError;
}

// The picture OUT.svg as OUT.png too, by rsvg-convert (Debian's librsvg2-bin).
int RenderPng(const std::u16string& svg, std::ostream& err) {
    // The suffix check ignores case: "out.SVG" gives "out.png", "out" gives "out.png" and
    // "pic.svgz" gives "pic.svgz.png".
    const bool named = svg.size() >= 4 && LowerStr(svg.substr(svg.size() - 4)) == u".svg";
    const std::u16string png = (named ? svg.substr(0, svg.size() - 4) : svg) + u".png";
    // Comparing the optional with 0 is false when it is empty, so a program that could not be
    // started also goes to the message below.
    const std::optional<int> status = platform::RunProgram(u"rsvg-convert", {svg, u"-o", png});
    if (status == 0) return kSuccess;
    err << "razodira: render: " << U8(svg) << " written, but no PNG: "
        << (status ? "rsvg-convert failed with status " + std::to_string(*status)
                   : std::string("rsvg-convert could not be started (Debian: librsvg2-bin)"))
        << '\n';
    // The SVG stays written even though the exit status is a failure.
    return kFailure;
}

int Render(const TContext& c) {
    std::optional<std::u16string> file, out, after;
    razodira::TRenderOptions options;
    bool png = false;
    const Args& args = c.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        if (arg == u"--png") {
            png = true;
        } else if (arg == u"-o" || arg == u"--after" || arg == u"--width") {
            if (i + 1 >= args.size()) return RenderUsage(c.err, U8(arg) + " needs a value");
            const std::u16string& value = args[++i];
            if (arg == u"-o") {
                out = value;
            } else if (arg == u"--after") {
                after = value;
            } else {
                const auto width = ParseInteger(value);
                // The range is 16 to 100000, both ends allowed.
                if (!width || *width < 16 || *width > 100000)
                    return RenderUsage(c.err, "--width needs a number of pixels from 16 to 100000, not " + U8(value));
                options.width = *width;
            }
        } else if (arg.starts_with(u"-") || file) {
            return RenderUsage(c.err, (file ? "one FILE only, not also " : "unknown option ") + U8(arg));
        } else {
            file = arg;
        }
    }
    if (!file || !out) return RenderUsage(c.err, "FILE and -o OUT are needed");

    // changed is loaded only with --after; otherwise nullptr is passed in its place below.
    TJGdata before, changed;
    if (!Load(before, *file, c.err)) return kFailure;
    // Both files are read before anything is written, so a failed FILE2 leaves OUT untouched.
    if (after && !Load(changed, *after, c.err)) return kFailure;
    options.name = *file;
    if (after) options.afterName = *after;
    TPieces pieces;
    std::ostream svg(&pieces);
    // The whole picture is kept in memory first. OUT is written only afterwards, in one call, so
    // an exception from RenderSvg reaches Run's handler without OUT having been opened.
    razodira::RenderSvg(svg, before, after ? &changed : nullptr, options);
    platform::WriteFailure failure;
    if (!platform::WriteBinaryFile(*out, pieces.Pieces(), &failure)) {
        c.err << "razodira: cannot write " << U8(*out) << ": " << U8(failure.reason) << '\n';
        return kFailure;
    }
    // The PNG is made only after the SVG is on disk, since rsvg-convert reads it from there.
    return png ? RenderPng(*out, c.err) : kSuccess;
}

// The largest size_t, a count no argument list can have.
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

struct TCommand {
    std::u16string_view name;
    std::size_t argCount;  // arguments after the command's name; kAnyCount: the command checks them
    std::string_view usage;
    int (*run)(const TContext&);
};

// The order here is the order of the usage text and of the search in Run. Names are matched
// exactly, with case.
constexpr TCommand kCommands[] = {
    {u"stats", 1, "stats FILE   encoding, element counts, current layer group and layer, names", &Stats},
    {u"dump", 1, "dump FILE    the exchange data as one JSON object", &DumpCommand},
    {u"rewrite", kAnyCount,
     "rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N] [--wid N] [--mcol N] [--mbs N] [--scol N] IN OUT\n"
     "               every element of IN written back as commands into OUT (S_EntAll, or S_EntAllp with\n"
     "               --polylines); an override not given keeps each element's own value",
     &Rewrite},
    {u"render", kAnyCount,
     "render FILE -o OUT.svg [--after FILE2] [--width PIXELS] [--png]\n"
     "               a picture of FILE as the host draws it; with --after, FILE2 (the file as a transform\n"
     "               wrote it) drawn over it: kept elements faded, removed ones red, new ones blue;\n"
     "               --png: OUT.png too, by rsvg-convert",
     &Render},
};

// Every command's usage line is printed, whichever command was at fault.
int Usage(std::ostream& err) {
    err << "usage: razodira [--acp N] COMMAND ARGS\n";
    for (const TCommand& command : kCommands) err << "  razodira [--acp N] " << command.usage << '\n';
    err << "  --acp N      ANSI code page for files without a byte-order mark (932, 1252, 65001 ...)\n";
    return kUsageError;
}

}  // namespace

int Run(Args args, std::ostream& out, std::ostream& err) {
    // Made first, so the settings are reset on every return below, the early ones for --acp
    // included.
    const TProcessSettings settings;
    std::size_t next = 0;
    // --acp is only seen as the very first argument, before the command's name.
    if (next < args.size() && args[next] == u"--acp") {
        if (next + 1 >= args.size()) return Usage(err);
        const auto codePage = ParseInteger(args[next + 1]);
        // Zero and negative pages count as usage errors, as does text that is not a number.
        if (!codePage || *codePage <= 0) return Usage(err);
        if (!platform::SetAnsiCodePage(*codePage)) {
            err << "razodira: code page " << *codePage << " is not available on this system\n";
            return kUsageError;
        }
        next += 2;
    }
    if (next >= args.size()) return Usage(err);
    for (const TCommand& command : kCommands) {
        if (args[next] != command.name) continue;
        // The command sees only what follows its name.
        const TContext context{args.subspan(next + 1), out, err};
        // A command with a fixed count that gets another count gets the general usage message, not
        // one of its own.
        if (command.argCount != kAnyCount && context.args.size() != command.argCount) return Usage(err);
        // Only std::exception is caught here; it turns into a message and exit status 1.
        try {
            return command.run(context);
        } catch (const std::exception& e) {
            err << "razodira: " << e.what() << '\n';
            return kFailure;
        }
    }
    // An unknown command name ends here.
    return Usage(err);
}

}  // namespace inspector
