// RazOdira: the exchange library. TJGdata holds what the host wrote into the
// exchange file (drawing settings, layer tables, indicated points, the typed
// element tables and the element order table) and the command writer that
// fills the command buffer written back into that file. Transform.h, included
// here, has what a transform needs beside it (razodira::ExchangeFile,
// razodira::Arguments, razodira::RecoverInterruptedSave, UTF-8).
//
// Installed, this header is <razodira/RazOdira.h> (which includes this one
// as <razodira/exchange/RazOdira.h>). The library's headers include each
// other by relative paths, so that they find one another wherever the
// package lies and never a header of the same name in a program's own tree.
//
// Source files by role: Model.cpp (lifecycle, element utilities), Loading.cpp
// (file and record dispatch), LineTokenizer.cpp, HeaderRecords.cpp and
// EntityRecords.cpp (the record handlers of RecordReader.h),
// CommandBuffer.cpp (buffer, layer selection, writing), AttributeCommands.cpp,
// DrawingCommands.cpp, BulkOutput.cpp, ElementBuilders.cpp; Transform.cpp
// (the razodira:: helpers).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/Platform.h"
#include "CommandBuffer.h"
#include "EntRecords.h"
#include "LineTokenizer.h"
#include "SkipReasons.h"
#include "Transform.h"

class TJGdata {
public:
    // The host's default font, as its text commands name it: full-width M and
    // S, an ASCII blank, the katakana of "Gothic", in angle brackets. Its text
    // lives in Model.cpp, so that this header, which programs built on the
    // library compile in their own source code page, stays ASCII.
    static const char16_t* const kDefaultFont;

    TJGdata();                    // Create: constructs and runs DataInit
    virtual ~TJGdata();           // Destroy: runs DataFree
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    // --- Lifecycle and element utilities -------------------------------------------
    void DataInit();
    void DataFree();
    void SetEntNo(std::int32_t a_yn, std::int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const;
    static void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);
    // Loads the exchange file fn into the object (adds to what it holds).
    // True when the file was read whole; FileEncoding then says how it was
    // encoded. False when it is missing or cannot be read (no permission;
    // held open for writing by another program; a read error): then nothing
    // was loaded, MojiCode is false, FileEncoding empty, and `failure`, when
    // given, says which and why (a missing file is the usual state when the
    // tool is started without the host).
    bool OpenTempFile(const std::u16string& fn, platform::ReadFailure* failure = nullptr);

    // --- Command buffer, layer selection, writing -----------------------------------
    void S_Init();
    void SendMem(const std::u16string& s);
    void S_Comment(const std::u16string& s);
    void StopRazOdira();
    void S_LGrp(std::int32_t lgrp);
    void S_Lay(std::int32_t lay);
    // Writes the buffer to fn; true when the file was written. False when it
    // could not be (`failure`, when given, says why): then fn is removed,
    // unless it begins with "hq" as the host wrote it (the host then carries
    // out nothing and reports the run as not executed) or cannot be removed.
    bool SaveTempFile(const std::u16string& fn, platform::WriteFailure* failure = nullptr);

    // --- Attribute commands -----------------------------------------------------------
    void S_Col(std::int32_t col, std::int32_t mode);
    void S_Ltp(std::int32_t ltp, std::int32_t mode);
    void S_Wid(std::int32_t wid);
    void S_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col, std::int32_t mode);
    void S_Mbs(std::int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(std::int32_t col, std::int32_t mode);
    void S_SCol(std::int32_t col);
    void S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
    void S_Attr(std::int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(std::int32_t at1, std::int32_t at2, std::int32_t at3, std::int32_t at4, std::int32_t at5);
    void S_Area();
    std::int32_t ConvCol(std::int32_t col) const;
    std::int32_t ConvLtp(std::int32_t ltp) const;

    // --- Drawing commands ----------------------------------------------------------------
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_PLineReset();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, std::int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(std::int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               const std::u16string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, std::int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, std::int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // --- Stored-element and bulk output ------------------------------------------------------
    // Every stored element written back as commands, in EntNo order (S_EntAllp:
    // the lines of each polyline last, as one polyline), then the selection
    // of CurLGrp and CurLay. EntSkipped is emptied first and then lists the
    // elements they did not write, EntSkippedReason why. The user may stop
    // either by holding the Escape key (platform::SetEscapeKeyHook replaces
    // the key for a program that has none): the buffer is then emptied, the
    // restore still written, and the result is false. Otherwise the result
    // is true, whether or not elements were left out: a program that must
    // write back every element (a transform whose .bat asks for a range, #h1)
    // checks EntSkipped too.
    bool S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                  std::int32_t a6, std::int32_t a7, std::int32_t a8);
    bool S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                   std::int32_t a6, std::int32_t a7, std::int32_t a8);

    // --- Element builders --------------------------------------------------------------------
    void A_LGrp(std::int32_t lgrp);
    void A_Lay(std::int32_t lay);
    void A_Col(std::int32_t col, std::int32_t mode);
    void A_Ltp(std::int32_t ltp, std::int32_t mode);
    void A_Wid(std::int32_t wid);
    void A_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col, std::int32_t mode);
    void A_Mbs(std::int32_t mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(std::int32_t col, std::int32_t mode);
    void A_SCol(std::int32_t col);
    void A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
    void A_Attr(std::int32_t att);

    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, std::int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, std::int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, std::int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);

    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, std::int32_t acod);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(const TJwwEntAttr& at, std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, const std::u16string& m);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, std::int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, std::int32_t acod);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);

    static std::int32_t GetColorDisp(std::int32_t col);

    // --- Views of the typed tables ----------------------------------------------------------------
    // The entries of a table that hold data: entries 0 to count - 1 (the count
    // beside the table, EntLineN for EntLine ...), never past the table's
    // storage (ValidCount). `for (TJwwEntText& t : jg.Texts())` visits every
    // text read or built; a change to an entry is what S_EntAll and S_EntAllp
    // write. A view lasts until its table grows (a builder, OpenTempFile) or is
    // released (DataInit, DataFree).
    std::span<TJwwEntLine> Lines();
    std::span<const TJwwEntLine> Lines() const;
    std::span<TJwwEntCircle> Circles();
    std::span<const TJwwEntCircle> Circles() const;
    std::span<TJwwEntArc> Arcs();
    std::span<const TJwwEntArc> Arcs() const;
    std::span<TJwwEntText> Texts();
    std::span<const TJwwEntText> Texts() const;
    std::span<TJwwEntPnt> Points();
    std::span<const TJwwEntPnt> Points() const;
    std::span<TJwwEntMark> Marks();
    std::span<const TJwwEntMark> Marks() const;
    std::span<TJwwEntDim> Dims();
    std::span<const TJwwEntDim> Dims() const;
    std::span<TJwwEntBlk> Blocks();
    std::span<const TJwwEntBlk> Blocks() const;
    std::span<TJwwEntSld2> Solids2();
    std::span<const TJwwEntSld2> Solids2() const;
    std::span<TJwwEntSld3> Solids3();
    std::span<const TJwwEntSld3> Solids3() const;
    std::span<TJwwEntSld4> Solids4();
    std::span<const TJwwEntSld4> Solids4() const;
    std::span<TJwwEntSldC> SolidsC();
    std::span<const TJwwEntSldC> SolidsC() const;
    std::span<TJwwEntSldC> SolidsE();
    std::span<const TJwwEntSldC> SolidsE() const;
    std::span<TJwwEntSldD> SolidsO();
    std::span<const TJwwEntSldD> SolidsO() const;
    std::span<TJwwEntSldD> SolidsG();
    std::span<const TJwwEntSldD> SolidsG() const;
    // Every element in file order (EntNo, EntN): `yn` its kind (TEntKind),
    // `no` its position in the table of that kind; read-only, since the
    // tables and the order must agree.
    std::span<const TJwwEntNo> Entries() const;

    // --- Every element alike ------------------------------------------------------------------------
    // Whether an entry of the element order table names a record: its kind is
    // 1 to 15 and its position lies within its table's count and storage
    // (ValidCount). Entries and counts are public and stored unchecked.
    bool EntryHoldsRecord(const TJwwEntNo& entry) const;
    // The attributes of the element an entry names, whatever its kind (of a
    // dimension its own `att`, not its line's or its text's): what is
    // changed through the reference is what the bulk writers write. An
    // entry that names no record (EntryHoldsRecord false) gives a record of
    // the object's own that no element shares, all zeros at each such call:
    // reading it gives zeros, and what is written into it reaches nothing.
    TJwwEntAttr& AttrOf(const TJwwEntNo& entry);
    const TJwwEntAttr& AttrOf(const TJwwEntNo& entry) const;
    // Calls f(kind, element) for every entry of EntNo in file order that
    // names a record, with its kind (TEntKind) and its record (TJwwEntLine&,
    // TJwwEntCircle& ... TJwwEntBlk& ... TJwwEntSldD&; const on a const
    // object); entries that name no record are passed over. One generic
    // lambda serves every kind, since every record begins with `att`:
    //   jg.ForEachEntry([&](TEntKind, auto& e) { ++perLayer[e.att.LGrp * 16 + e.att.Lay]; });
    // f must not add elements or load a file: the tables would move under it.
    template <typename F>
    void ForEachEntry(F&& f);
    template <typename F>
    void ForEachEntry(F&& f) const;

private:
    friend struct TJGdataTestAccess;  // tests read the writer state
    friend struct TRecordReader;      // the record handlers of the reader (exchange/RecordReader.h)

    // --- Writer state; the reader's running attribute state while loading ------------------
    // A flag is true while no value of its kind has been taken: in reading the
    // first record of the kind also sets the drawing's current value; in
    // writing the next command of the kind is written even if it repeats.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true;
    bool w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    std::int32_t w_IPNo = 0, w_LGrp = 0, w_Lay = 0, w_Col = 1, w_Ltp = 1, w_Wid = 0, w_Mjs = 1;
    double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
    std::int32_t w_MjsC = 1, w_Mbs = 0;
    std::u16string w_Font;
    std::int32_t w_Attr = 0, w_CrvNo = 0;
    bool w_CrvFl = false;  // inside a polyline (reading)
    bool w_DimFl = false;  // inside a dimension (reading)
    std::int32_t w_PtCol = 1, w_SlCol = 0;
    // Why the last drawing command that refused its element did so; the bulk
    // writers read it (Drawn). A refusal of geometry leaves the default that
    // Drawn sets before each command.
    TSkipReason w_Refusal = TSkipReason::DegenerateGeometry;

public:
    // --- Drawing settings -------------------------------------------------------------------
    bool MojiCode = false;          // the exchange file was read as UTF-8 (with its mark)
    // The encoding OpenTempFile found in the file it read last: UTF-8 after its
    // mark, UTF-16 after its mark, or the ANSI code page (no mark). Empty
    // before a file was read and after a file could not be read.
    std::optional<platform::TextEncoding> FileEncoding;
    double Jikukaku = 0.0;          // "hk"
    std::u16string ZumenFile;       // "file="
    std::vector<double> LGrpScale;  // 16 scales by layer group ("hs")
    double ZumenXsize = 1189.0;     // paper width ("hzs")
    double ZumenYsize = 841.0;      // paper height
    TJwwMojisyu Mojisyu[11];        // text kinds 1 to 10 ("hcw", "hch", "hcd", "hcc"); entry 0 unused
    std::vector<std::int32_t> RGB;  // 356 values ("hrgb")
    bool Zusun = false;             // "bz"
    double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;  // "hn"

    // --- The drawing's current values, from the first record of each kind ------------------
    std::int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    std::int32_t CurMjsC = 1;
    std::u16string CurFont;

    // --- Indicated points ----------------------------------------------------------------------
    std::vector<TJwwIndPoint> IPoints;  // 100 entries; entry n is point n
    std::int32_t IPointN = 0;           // "hp" records stored

    bool WidF = false;  // a line-width record was read; S_Wid writes nothing while false

    // --- Layer tables --------------------------------------------------------------------------
    std::vector<std::int32_t> LGrpStat;   // 16, by layer group
    std::vector<std::u16string> LGrpName; // 16
    std::vector<std::int32_t> LayStat;    // 256: layer l of group g is g * 16 + l
    std::vector<std::u16string> LayName;  // 256

    // --- Element order and typed tables ----------------------------------------------------------
    // Each table's size is its allocated length (blocks of 1000); the count
    // beside it says how many entries are valid.
    std::int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    std::int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // the line of the dimension being read
    std::int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    std::int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    std::int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    std::int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    std::int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    std::int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    std::int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    std::int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    std::int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    std::int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    std::int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    std::int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    std::int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    std::int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // --- What the bulk writers left out ---------------------------------------------------------------
    // The positions in EntNo (0-based, ascending) of the elements that the
    // last S_EntAll or S_EntAllp did not write, emptied at each call: blocks
    // (the host has no command that draws one), degenerate geometry (a line
    // of no length, a radius of at most 1e-10 ...: what the drawing commands
    // refuse), texts of blanks only or with no direction (x2 and y2 both 0),
    // and entries that name no record. After a stop by Escape, every
    // position: the buffer then holds no element.
    std::vector<int> EntSkipped;
    // Why each of them was left out: entry i is the reason for EntSkipped[i]
    // (the same length; SkipReasonText puts it into words).
    std::vector<TSkipReason> EntSkippedReason;

    // --- Command buffer and collected polyline segments ---------------------------------------------
    std::int32_t t_MemN = 0;
    TCommandBuffer t_Mem;  // reads as a std::vector<std::u16string> (exchange/CommandBuffer.h)
    std::int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;

    // --- Screen colours of the last colours set by the builders -------------------------------------
    std::int32_t aCol = 0, aSCol = 0;

    // Appends one record to a typed table by the growth rule and returns it,
    // with SetEntNo(kind, position) and SetEntAttr done: the one adding
    // sequence of the reader and the builders.
    template <typename Record>
    Record& AddEntity(std::int32_t kind, std::vector<Record>& table, std::int32_t& count);

private:
    void ReleaseElementTables();

    // Calls f(kind, record) when the entry names a record of self's tables;
    // whether it did. The one place that maps a kind to its table.
    template <typename Self, typename F>
    static bool VisitRecord(Self& self, const TJwwEntNo& entry, F&& f);
    TJwwEntAttr r_NoRecordAttr;  // AttrOf of an entry that names no record

    // The entries of a table that hold data (the views above).
    template <typename T>
    static std::span<T> Valid(std::vector<T>& table, std::int32_t count);
    template <typename T>
    static std::span<const T> Valid(const std::vector<T>& table, std::int32_t count);

    // Interprets one line of the exchange file.
    void ParseTempLine(std::u16string_view s);
    // Loads the lines that `read` hands to its receiver, as they come; the
    // encoding when it read them all, else nothing, and then the object is
    // as it was before (OpenTempFile with the file's lines).
    using TLineSource = std::function<std::optional<platform::TextEncoding>(platform::LineReceiver&)>;
    std::optional<platform::TextEncoding> LoadLines(const TLineSource& read);

    // Output of stored elements (BulkOutput.cpp): an entry of the element
    // order table written by its kind's operation, the steps those
    // operations share, then the per-kind
    // operations E_Line ... E_SolidG. An entry's operation returns nothing
    // when it wrote its element, else why not, so that the bulk writers can
    // list what they left out (EntSkipped, EntSkippedReason).
    struct TOverrides {
        std::int32_t lgrp, lay, col, ltp, wid, mcol, mbs, scol;  // a1 ... a8
    };
    using TWritten = std::optional<TSkipReason>;  // nothing: written
    TWritten WriteEntry(const TJwwEntNo& entry, const TOverrides& o);
    void Skip(std::size_t position, TSkipReason reason);
    void SkipAll();
    // Runs a drawing command; nothing when it wrote its element, else the
    // reason it gave for refusing it (w_Refusal).
    template <typename Draw>
    TWritten Drawn(Draw&& draw);
    void WriteLayerOf(const TJwwEntAttr& att, std::int32_t lgrp, std::int32_t lay);
    void WriteLineAttrs(const TJwwEntAttr& att, std::int32_t col, std::int32_t ltp, std::int32_t wid);
    void WriteSolidColour(const TJwwEntAttr& att, std::int32_t color, std::int32_t col, std::int32_t scol);
    void WriteTextKind(const TJwwEntText& t, std::int32_t mcol, std::int32_t mbs);
    TWritten E_Line(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t ltp,
                    std::int32_t wid);
    TWritten E_LineP(std::int32_t index, std::int32_t nextPos, std::int32_t& crv, std::int32_t lgrp, std::int32_t lay,
                     std::int32_t col, std::int32_t ltp, std::int32_t wid);
    TWritten E_Circle(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t ltp,
                      std::int32_t wid);
    TWritten E_Arc(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t ltp,
                   std::int32_t wid);
    TWritten E_Text(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t mcol, std::int32_t mbs);
    TWritten E_Ten(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t wid);
    TWritten E_Mark(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t wid);
    TWritten E_Dim(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t ltp,
                   std::int32_t wid, std::int32_t mcol, std::int32_t mbs);
    TWritten E_Solid2(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol,
                      std::int32_t wid);
    TWritten E_Solid3(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol);
    TWritten E_Solid4(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol);
    TWritten E_SolidC(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol);
    TWritten E_SolidD(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol,
                      std::int32_t wid);
    TWritten E_SolidO(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol);
    TWritten E_SolidG(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col, std::int32_t scol);

    // Command-buffer helpers (CommandBuffer.cpp): a line appended by the growth
    // rule, in the form of platform::Utf16ToWtf8, and the line being built.
    friend class CommandLine;
    void AddLine(std::string_view bytes);
    std::string t_Line;

    // Reader state and helpers (Loading.cpp, HeaderRecords.cpp, EntityRecords.cpp).
    TLineFields r_Fields;  // the fields of the line being read; storage reused line to line
    struct TLoadedState;              // what loading a file may change (Loading.cpp)
    struct TLoading;                  // a file being loaded (Loading.cpp)
    TLoading* r_Loading = nullptr;    // while OpenTempFile reads a file
    std::size_t LoadingRoom(const void* table, std::size_t capacity, std::int32_t count, std::size_t entryBytes) const;
    template <typename T>
    void MakeRoom(std::vector<T>& table, std::int32_t count);
    // Writer helpers (CommandBuffer.cpp ... ElementBuilders.cpp); the reader
    // gives its texts their kind by ApplyTextKind too.
    void ApplyTextKind(TJwwEntText& t) const;
    void NormaliseMjs(std::int32_t& mjs, double& mw, double& mh, double& md, std::int32_t& col,
                      std::int32_t mode) const;
    template <typename Add>
    bool AddWithAttr(const TJwwEntAttr& at, Add&& add);
};

// How many entries of a table hold data: its count (EntLineN for EntLine
// ...), but 0 for a negative count and never more than the table's
// allocated length (its size). The counts are public fields that a program
// may set as it likes; no reader or writer of the library goes beyond
// ValidCount, and the views (Lines() ...) hold exactly that many entries.
template <typename Table>
std::size_t ValidCount(const Table& table, std::int32_t count) {
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), table.size());
}

template <typename T>
std::span<T> TJGdata::Valid(std::vector<T>& table, std::int32_t count) {
    return {table.data(), ValidCount(table, count)};
}

template <typename T>
std::span<const T> TJGdata::Valid(const std::vector<T>& table, std::int32_t count) {
    return {table.data(), ValidCount(table, count)};
}

inline std::span<TJwwEntLine> TJGdata::Lines() { return Valid(EntLine, EntLineN); }
inline std::span<const TJwwEntLine> TJGdata::Lines() const { return Valid(EntLine, EntLineN); }
inline std::span<TJwwEntCircle> TJGdata::Circles() { return Valid(EntCirc, EntCircN); }
inline std::span<const TJwwEntCircle> TJGdata::Circles() const { return Valid(EntCirc, EntCircN); }
inline std::span<TJwwEntArc> TJGdata::Arcs() { return Valid(EntArc, EntArcN); }
inline std::span<const TJwwEntArc> TJGdata::Arcs() const { return Valid(EntArc, EntArcN); }
inline std::span<TJwwEntText> TJGdata::Texts() { return Valid(EntText, EntTextN); }
inline std::span<const TJwwEntText> TJGdata::Texts() const { return Valid(EntText, EntTextN); }
inline std::span<TJwwEntPnt> TJGdata::Points() { return Valid(EntPnt, EntPntN); }
inline std::span<const TJwwEntPnt> TJGdata::Points() const { return Valid(EntPnt, EntPntN); }
inline std::span<TJwwEntMark> TJGdata::Marks() { return Valid(EntMark, EntMarkN); }
inline std::span<const TJwwEntMark> TJGdata::Marks() const { return Valid(EntMark, EntMarkN); }
inline std::span<TJwwEntDim> TJGdata::Dims() { return Valid(EntDim, EntDimN); }
inline std::span<const TJwwEntDim> TJGdata::Dims() const { return Valid(EntDim, EntDimN); }
inline std::span<TJwwEntBlk> TJGdata::Blocks() { return Valid(EntBlk, EntBlkN); }
inline std::span<const TJwwEntBlk> TJGdata::Blocks() const { return Valid(EntBlk, EntBlkN); }
inline std::span<TJwwEntSld2> TJGdata::Solids2() { return Valid(EntSld2, EntSld2N); }
inline std::span<const TJwwEntSld2> TJGdata::Solids2() const { return Valid(EntSld2, EntSld2N); }
inline std::span<TJwwEntSld3> TJGdata::Solids3() { return Valid(EntSld3, EntSld3N); }
inline std::span<const TJwwEntSld3> TJGdata::Solids3() const { return Valid(EntSld3, EntSld3N); }
inline std::span<TJwwEntSld4> TJGdata::Solids4() { return Valid(EntSld4, EntSld4N); }
inline std::span<const TJwwEntSld4> TJGdata::Solids4() const { return Valid(EntSld4, EntSld4N); }
inline std::span<TJwwEntSldC> TJGdata::SolidsC() { return Valid(EntSldC, EntSldCN); }
inline std::span<const TJwwEntSldC> TJGdata::SolidsC() const { return Valid(EntSldC, EntSldCN); }
inline std::span<TJwwEntSldC> TJGdata::SolidsE() { return Valid(EntSldE, EntSldEN); }
inline std::span<const TJwwEntSldC> TJGdata::SolidsE() const { return Valid(EntSldE, EntSldEN); }
inline std::span<TJwwEntSldD> TJGdata::SolidsO() { return Valid(EntSldO, EntSldON); }
inline std::span<const TJwwEntSldD> TJGdata::SolidsO() const { return Valid(EntSldO, EntSldON); }
inline std::span<TJwwEntSldD> TJGdata::SolidsG() { return Valid(EntSldG, EntSldGN); }
inline std::span<const TJwwEntSldD> TJGdata::SolidsG() const { return Valid(EntSldG, EntSldGN); }
inline std::span<const TJwwEntNo> TJGdata::Entries() const { return Valid(EntNo, EntN); }

template <typename Self, typename F>
bool TJGdata::VisitRecord(Self& self, const TJwwEntNo& entry, F&& f) {
    const auto visit = [&](auto& table, std::int32_t count) {
        if (entry.no < 0 || static_cast<std::size_t>(entry.no) >= ValidCount(table, count)) return false;
        f(static_cast<TEntKind>(entry.yn), table[static_cast<std::size_t>(entry.no)]);
        return true;
    };
    switch (entry.yn) {
        case kEntLine: return visit(self.EntLine, self.EntLineN);
        case kEntCircle: return visit(self.EntCirc, self.EntCircN);
        case kEntArc: return visit(self.EntArc, self.EntArcN);
        case kEntText: return visit(self.EntText, self.EntTextN);
        case kEntPoint: return visit(self.EntPnt, self.EntPntN);
        case kEntMark: return visit(self.EntMark, self.EntMarkN);
        case kEntDim: return visit(self.EntDim, self.EntDimN);
        case kEntBlock: return visit(self.EntBlk, self.EntBlkN);
        case kEntSolid2: return visit(self.EntSld2, self.EntSld2N);
        case kEntSolid3: return visit(self.EntSld3, self.EntSld3N);
        case kEntSolid4: return visit(self.EntSld4, self.EntSld4N);
        case kEntSolidC: return visit(self.EntSldC, self.EntSldCN);
        case kEntSolidE: return visit(self.EntSldE, self.EntSldEN);
        case kEntSolidO: return visit(self.EntSldO, self.EntSldON);
        case kEntSolidG: return visit(self.EntSldG, self.EntSldGN);
        default: return false;  // kind 0 and unknown kinds
    }
}

inline bool TJGdata::EntryHoldsRecord(const TJwwEntNo& entry) const {
    return VisitRecord(*this, entry, [](TEntKind, const auto&) {});
}

inline TJwwEntAttr& TJGdata::AttrOf(const TJwwEntNo& entry) {
    TJwwEntAttr* att = nullptr;
    if (VisitRecord(*this, entry, [&](TEntKind, auto& e) { att = &e.att; })) return *att;
    r_NoRecordAttr = TJwwEntAttr{};
    return r_NoRecordAttr;
}

inline const TJwwEntAttr& TJGdata::AttrOf(const TJwwEntNo& entry) const {
    static const TJwwEntAttr kNoRecord{};
    const TJwwEntAttr* att = &kNoRecord;
    VisitRecord(*this, entry, [&](TEntKind, const auto& e) { att = &e.att; });
    return *att;
}

template <typename F>
void TJGdata::ForEachEntry(F&& f) {
    for (const TJwwEntNo& entry : Entries()) VisitRecord(*this, entry, f);
}

template <typename F>
void TJGdata::ForEachEntry(F&& f) const {
    for (const TJwwEntNo& entry : Entries()) VisitRecord(*this, entry, f);
}

// Growth rule shared by every growable table: after the count is increased,
// the allocated length becomes a multiple of 1000 that holds it (count + 999
// at the 1st, 1001st, 2001st ... entry).
inline std::size_t AllocatedLength(std::size_t count) { return (count + 999) / 1000 * 1000; }

// Appends an entry by the growth rule; new entries are value-initialised.
// A negative count (set from outside) counts as an empty table.
template <typename T>
T& GrowAppend(std::vector<T>& table, std::int32_t& count) {
    if (count < 0) count = 0;
    ++count;
    if (static_cast<std::size_t>(count) > table.size()) table.resize(AllocatedLength(static_cast<std::size_t>(count)));
    return table[static_cast<std::size_t>(count) - 1];
}

// While a file loads, a table about to outgrow its storage may be given room
// for all that the file will bring (LoadingRoom), so that its entries move
// once or twice rather than at every doubling.
template <typename T>
void TJGdata::MakeRoom(std::vector<T>& table, std::int32_t count) {
    if (r_Loading == nullptr || count < 0 || AllocatedLength(static_cast<std::size_t>(count) + 1) <= table.capacity())
        return;
    if (const std::size_t room = LoadingRoom(&table, table.capacity(), count, sizeof(T))) table.reserve(room);
}

template <typename Record>
Record& TJGdata::AddEntity(std::int32_t kind, std::vector<Record>& table, std::int32_t& count) {
    MakeRoom(table, count);
    Record& record = GrowAppend(table, count);
    SetEntNo(kind, count - 1);  // the position the record received
    record = Record{};
    SetEntAttr(record.att);
    return record;
}
