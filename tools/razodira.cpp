// razodira: the inspector of exchange files, for people who write programs
// on the library.
//
//   razodira [--acp N] stats FILE   encoding, element counts, current layer, names
//   razodira [--acp N] dump FILE    the exchange data as one JSON object
//   razodira [--acp N] rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N]
//            [--wid N] [--mcol N] [--mbs N] [--scol N] IN OUT
//                                    every element of IN written back as commands into OUT
//
// --acp N sets the ANSI code page used for files without a byte-order mark.
// Usage errors: a usage message on standard error, exit status 2.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kUsageError = 2;

// --- Text for the output ---------------------------------------------------------------

// The JSON library takes UTF-8 only, and a lone surrogate has no UTF-8 form.
// It is handed over as U+0001 and four hex digits, which the serializer
// writes as "\u0001XXXX" and WriteJson turns into "\uXXXX". Text read from an
// exchange file never holds U+0001: the tokenizer drops control characters.
constexpr std::string_view kSurrogateMark = "\x01";

std::string JsonText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            put(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
            out += kSurrogateMark;
            out += hex;
        } else {
            put(c);
        }
    }
    return out;
}

// Serializes with the lone-surrogate marks turned into escapes.
std::string WriteJson(const Json& json) {
    const std::string raw = json.dump(1, '\t');
    static constexpr std::string_view kEscapedMark = "\\u0001";
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (raw.compare(i, kEscapedMark.size(), kEscapedMark) == 0 && i + kEscapedMark.size() + 4 <= raw.size()) {
            out += "\\u";
            out.append(raw, i + kEscapedMark.size(), 4);
            i += kEscapedMark.size() + 4;
        } else {
            out += raw[i++];
        }
    }
    return out;
}

// --- Records as JSON -----------------------------------------------------------------------

Json ToJson(const TJwwEntAttr& a) {
    return Json{{"IPNo", a.IPNo}, {"LGrp", a.LGrp}, {"Lay", a.Lay}, {"Col", a.Col},
                {"Ltp", a.Ltp},   {"Wid", a.Wid},   {"Attr", a.Attr}};
}

Json ToJson(const TJwwEntLine& e) {
    return Json{{"att", ToJson(e.att)}, {"CrvNo", e.CrvNo}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2}, {"y2", e.y2}};
}

Json ToJson(const TJwwEntCircle& e) { return Json{{"att", ToJson(e.att)}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr}}; }

Json ToJson(const TJwwEntArc& e) {
    return Json{{"att", ToJson(e.att)}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
                {"sa", e.sa},           {"ea", e.ea}, {"he", e.he}, {"ka", e.ka}};
}

Json ToJson(const TJwwEntText& e) {
    return Json{{"att", ToJson(e.att)}, {"no", e.no}, {"cc", e.cc}, {"cn", e.cn}, {"mw", e.mw},
                {"mh", e.mh},           {"md", e.md}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2},
                {"y2", e.y2},           {"fo", JsonText(e.fo)},     {"st", JsonText(e.st)}};
}

Json ToJson(const TJwwEntPnt& e) { return Json{{"att", ToJson(e.att)}, {"px", e.px}, {"py", e.py}}; }

Json ToJson(const TJwwEntMark& e) {
    return Json{{"att", ToJson(e.att)}, {"px", e.px}, {"py", e.py}, {"bai", e.bai}, {"ang", e.ang}, {"cod", e.cod}};
}

Json ToJson(const TJwwEntDim& e) { return Json{{"att", ToJson(e.att)}, {"lin", ToJson(e.lin)}, {"txt", ToJson(e.txt)}}; }

Json ToJson(const TJwwEntBlk& e) {
    return Json{{"att", ToJson(e.att)}, {"px", e.px}, {"py", e.py}, {"nam", JsonText(e.nam)}};
}

Json ToJson(const TJwwEntSld2& e) {
    return Json{{"att", ToJson(e.att)}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2}, {"y2", e.y2}};
}

Json ToJson(const TJwwEntSld3& e) {
    return Json{{"att", ToJson(e.att)}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1},
                {"x2", e.x2},           {"y2", e.y2},       {"x3", e.x3}, {"y3", e.y3}};
}

Json ToJson(const TJwwEntSld4& e) {
    return Json{{"att", ToJson(e.att)}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2},
                {"y2", e.y2},           {"x3", e.x3},       {"y3", e.y3}, {"x4", e.x4}, {"y4", e.y4}};
}

Json ToJson(const TJwwEntSldC& e) {
    return Json{{"att", ToJson(e.att)}, {"Color", e.Color}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
                {"he", e.he},           {"ka", e.ka},       {"sa", e.sa}, {"da", e.da}, {"fl", e.fl}};
}

Json ToJson(const TJwwEntSldD& e) {
    return Json{{"att", ToJson(e.att)}, {"Color", e.Color}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
                {"he", e.he},           {"ka", e.ka},       {"sa", e.sa}, {"da", e.da}, {"ri", e.ri}};
}

// The valid entries of a typed table: 0 to count - 1, never past its storage.
template <typename Record>
Json Table(const std::vector<Record>& table, std::int32_t count) {
    Json out = Json::array();
    for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < table.size(); ++i)
        out.push_back(ToJson(table[static_cast<std::size_t>(i)]));
    return out;
}

Json Texts(const std::vector<std::u16string>& texts) {
    Json out = Json::array();
    for (const auto& text : texts) out.push_back(JsonText(text));
    return out;
}

Json Dump(const TJGdata& jg) {
    Json j;
    j["MojiCode"] = jg.MojiCode;
    j["ZumenFile"] = JsonText(jg.ZumenFile);
    j["Jikukaku"] = jg.Jikukaku;
    j["LGrpScale"] = jg.LGrpScale;
    j["ZumenXsize"] = jg.ZumenXsize;
    j["ZumenYsize"] = jg.ZumenYsize;
    Json mojisyu = Json::array();
    for (std::int32_t k = 1; k <= 10; ++k) {
        const TJwwMojisyu& m = jg.Mojisyu[k];
        mojisyu.push_back(Json{{"mw", m.mw}, {"mh", m.mh}, {"md", m.md}, {"col", m.col}});
    }
    j["Mojisyu"] = mojisyu;
    j["RGB"] = jg.RGB;
    j["Zusun"] = jg.Zusun;
    j["AreaX1"] = jg.AreaX1;
    j["AreaY1"] = jg.AreaY1;
    j["AreaX2"] = jg.AreaX2;
    j["AreaY2"] = jg.AreaY2;
    j["CurLGrp"] = jg.CurLGrp;
    j["CurLay"] = jg.CurLay;
    j["CurCol"] = jg.CurCol;
    j["CurLtp"] = jg.CurLtp;
    j["CurWid"] = jg.CurWid;
    j["CurMjs"] = jg.CurMjs;
    j["CurMjsW"] = jg.CurMjsW;
    j["CurMjsH"] = jg.CurMjsH;
    j["CurMjsD"] = jg.CurMjsD;
    j["CurMjsC"] = jg.CurMjsC;
    j["CurFont"] = JsonText(jg.CurFont);
    Json points = Json::array();
    for (const TJwwIndPoint& p : jg.IPoints) points.push_back(Json{{"flg", p.flg}, {"x", p.x}, {"y", p.y}, {"sta", p.sta}});
    j["IPoints"] = points;
    j["IPointN"] = jg.IPointN;
    j["WidF"] = jg.WidF;
    j["LGrpStat"] = jg.LGrpStat;
    j["LGrpName"] = Texts(jg.LGrpName);
    j["LayStat"] = jg.LayStat;
    j["LayName"] = Texts(jg.LayName);
    Json order = Json::array();
    for (std::int32_t i = 0; i < jg.EntN && static_cast<std::size_t>(i) < jg.EntNo.size(); ++i)
        order.push_back(Json::array({jg.EntNo[static_cast<std::size_t>(i)].yn, jg.EntNo[static_cast<std::size_t>(i)].no}));
    j["EntNo"] = order;
    j["EntLine"] = Table(jg.EntLine, jg.EntLineN);
    j["EntCirc"] = Table(jg.EntCirc, jg.EntCircN);
    j["EntArc"] = Table(jg.EntArc, jg.EntArcN);
    j["EntText"] = Table(jg.EntText, jg.EntTextN);
    j["EntPnt"] = Table(jg.EntPnt, jg.EntPntN);
    j["EntMark"] = Table(jg.EntMark, jg.EntMarkN);
    j["EntDim"] = Table(jg.EntDim, jg.EntDimN);
    j["EntBlk"] = Table(jg.EntBlk, jg.EntBlkN);
    j["EntSld2"] = Table(jg.EntSld2, jg.EntSld2N);
    j["EntSld3"] = Table(jg.EntSld3, jg.EntSld3N);
    j["EntSld4"] = Table(jg.EntSld4, jg.EntSld4N);
    j["EntSldC"] = Table(jg.EntSldC, jg.EntSldCN);
    j["EntSldE"] = Table(jg.EntSldE, jg.EntSldEN);
    j["EntSldO"] = Table(jg.EntSldO, jg.EntSldON);
    j["EntSldG"] = Table(jg.EntSldG, jg.EntSldGN);
    j["EntSunLine"] = ToJson(jg.EntSunLine);
    return j;
}

// --- Commands ------------------------------------------------------------------------------

struct TOptions {
    std::vector<std::string> args;  // the command's own arguments
};

// A path from the command line, in the form the library takes.
std::u16string PathArg(const std::string& arg) {
#ifdef _WIN32
    return platform::DecodeAnsi(arg).value_or(std::u16string());
#else
    return platform::Utf8ToUtf16(arg);
#endif
}

// Loads FILE; a missing file leaves the initial values, with a warning.
void Load(TJGdata& jg, const std::string& file) {
    const std::u16string path = PathArg(file);
    if (!platform::FileExists(path)) std::cerr << "razodira: warning: no file " << file << "; initial values follow\n";
    jg.OpenTempFile(path);
}

std::string EncodingName(const TJGdata& jg, const std::string& file) {
    if (jg.MojiCode) return "UTF-8 with byte-order mark";
    const auto decoded = platform::ReadTextFile(PathArg(file));
    if (!decoded) return "none (not read)";
    switch (decoded->encoding) {
        case platform::TextEncoding::Utf16LE: return "UTF-16 little-endian";
        case platform::TextEncoding::Utf16BE: return "UTF-16 big-endian";
        default: return "ANSI code page " + std::to_string(platform::AnsiCodePage());
    }
}

int Stats(const TOptions& options) {
    const std::string& file = options.args[0];
    TJGdata jg;
    Load(jg, file);
    std::cout << "encoding: " << EncodingName(jg, file) << '\n';
    const std::pair<const char*, std::int32_t> counts[] = {
        {"EntLine", jg.EntLineN}, {"EntCirc", jg.EntCircN}, {"EntArc", jg.EntArcN},   {"EntText", jg.EntTextN},
        {"EntPnt", jg.EntPntN},   {"EntMark", jg.EntMarkN}, {"EntDim", jg.EntDimN},   {"EntBlk", jg.EntBlkN},
        {"EntSld2", jg.EntSld2N}, {"EntSld3", jg.EntSld3N}, {"EntSld4", jg.EntSld4N}, {"EntSldC", jg.EntSldCN},
        {"EntSldE", jg.EntSldEN}, {"EntSldO", jg.EntSldON}, {"EntSldG", jg.EntSldGN}};
    for (const auto& [name, count] : counts) std::cout << name << ": " << count << '\n';
    std::cout << "EntN: " << jg.EntN << '\n';
    std::cout << "current layer group: " << jg.CurLGrp << '\n' << "current layer: " << jg.CurLay << '\n';
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t g = 0; g < jg.LGrpName.size(); ++g)
        if (!jg.LGrpName[g].empty()) std::cout << "layer group " << kHex[g % 16] << ": " << platform::Utf16ToUtf8(jg.LGrpName[g]) << '\n';
    for (std::size_t i = 0; i < jg.LayName.size(); ++i)
        if (!jg.LayName[i].empty())
            std::cout << "layer " << kHex[(i / 16) % 16] << '-' << kHex[i % 16] << ": " << platform::Utf16ToUtf8(jg.LayName[i]) << '\n';
    return 0;
}

int DumpCommand(const TOptions& options) {
    TJGdata jg;
    Load(jg, options.args[0]);
    std::cout << WriteJson(Dump(jg)) << '\n';
    return 0;
}

// The overrides of the bulk writers, in the order of their arguments a1 ... a8;
// each keeps the element's own value (-1) unless given.
constexpr std::string_view kOverrideOptions[] = {"--lgrp", "--lay", "--col", "--ltp",
                                                 "--wid",  "--mcol", "--mbs", "--scol"};

int RewriteUsage(const std::string& why) {
    std::cerr << "razodira: rewrite: " << why << '\n'
              << "usage: razodira [--acp N] rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N] [--wid N]"
                 " [--mcol N] [--mbs N] [--scol N] IN OUT\n";
    return kUsageError;
}

int Rewrite(const TOptions& options) {
    bool polylines = false;
    std::int32_t overrides[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::string> files;
    const auto& args = options.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--polylines") {
            polylines = true;
            continue;
        }
        const auto* option = std::find(std::begin(kOverrideOptions), std::end(kOverrideOptions), arg);
        if (option == std::end(kOverrideOptions)) {
            if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') return RewriteUsage("unknown option " + arg);
            files.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) return RewriteUsage(arg + " needs a number");
        const std::string& text = args[++i];
        std::int32_t value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            return RewriteUsage(arg + " needs a 32-bit integer, not " + text);
        }
        overrides[option - std::begin(kOverrideOptions)] = value;
    }
    if (files.size() != 2) return RewriteUsage("IN and OUT are needed");

    TJGdata jg;
    Load(jg, files[0]);
    jg.S_Init();
    const auto& o = overrides;
    if (polylines) jg.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    else jg.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    if (!jg.SaveTempFile(PathArg(files[1]))) {
        std::cerr << "razodira: cannot write " << files[1] << '\n';
        return 1;
    }
    return 0;
}

constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

struct TCommand {
    std::string_view name;
    std::size_t argCount;  // arguments after the command's name; kAnyCount: the command checks them
    std::string_view usage;
    int (*run)(const TOptions&);
};

constexpr TCommand kCommands[] = {
    {"stats", 1, "stats FILE   encoding, element counts, current layer group and layer, names", &Stats},
    {"dump", 1, "dump FILE    the exchange data as one JSON object", &DumpCommand},
    {"rewrite", kAnyCount,
     "rewrite [--polylines] [--lgrp N] [--lay N] [--col N] [--ltp N] [--wid N] [--mcol N] [--mbs N] [--scol N] IN OUT\n"
     "               every element of IN written back as commands into OUT (S_EntAll, or S_EntAllp with\n"
     "               --polylines); an override not given keeps each element's own value",
     &Rewrite},
};

int Usage() {
    std::cerr << "usage: razodira [--acp N] COMMAND ARGS\n";
    for (const TCommand& command : kCommands) std::cerr << "  razodira [--acp N] " << command.usage << '\n';
    std::cerr << "  --acp N      ANSI code page for files without a byte-order mark (932, 1252, 65001 ...)\n";
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t next = 0;
    if (next < args.size() && args[next] == "--acp") {
        if (next + 1 >= args.size()) return Usage();
        const std::string& text = args[next + 1];
        int codePage = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), codePage);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || codePage <= 0) return Usage();
        platform::SetAnsiCodePage(codePage);
        next += 2;
    }
    if (next >= args.size()) return Usage();
    for (const TCommand& command : kCommands) {
        if (args[next] != command.name) continue;
        TOptions options{std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end())};
        if (command.argCount != kAnyCount && options.args.size() != command.argCount) return Usage();
        try {
            return command.run(options);
        } catch (const std::exception& e) {
            std::cerr << "razodira: " << e.what() << '\n';
            return 1;
        }
    }
    return Usage();
}
