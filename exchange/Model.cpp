// Lifecycle of the exchange data and the element utilities.
#include "exchange/RazOdira.h"

namespace {

template <typename T>
void Release(std::vector<T>& table) {
    std::vector<T>().swap(table);
}

}  // namespace

const char16_t* const TJGdata::kDefaultFont = u"<ＭＳ ゴシック>";

TJGdata::TJGdata() : RGB(356, 0) { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
    MojiCode = false;
    FileEncoding.reset();
    Zusun = false;
    WidF = false;
    Jikukaku = 0.0;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    ZumenFile.clear();
    CurFont.clear();
    LGrpScale.assign(16, 1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (auto& kind : Mojisyu) kind = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    // RGB keeps its values: it is set once when the object is created.
    CurLGrp = CurLay = CurWid = 0;
    CurCol = CurLtp = CurMjs = CurMjsC = 1;
    CurMjsW = CurMjsH = 2.0;
    CurMjsD = 0.0;
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;

    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_IPNo = w_LGrp = w_Lay = w_Wid = w_Mbs = w_Attr = w_CrvNo = w_SlCol = 0;
    w_Col = w_Ltp = w_Mjs = w_MjsC = w_PtCol = 1;
    w_MjsW = w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_Font = kDefaultFont;
    w_CrvFl = w_DimFl = false;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    ReleaseElementTables();
    aCol = aSCol = 0;
}

void TJGdata::DataFree() {
    ReleaseElementTables();
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
}

// The element tables, the command buffer and the collected polyline segments
// go with their counts: a count left pointing into released storage would make
// the next reader or writer step past it.
void TJGdata::ReleaseElementTables() {
    EntN = 0;
    EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN = 0;
    EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
    t_MemN = 0;
    t_PLineN = 0;
    Release(EntNo);
    Release(EntLine);
    Release(EntCirc);
    Release(EntArc);
    Release(EntText);
    Release(EntPnt);
    Release(EntMark);
    Release(EntDim);
    Release(EntBlk);
    Release(EntSld2);
    Release(EntSld3);
    Release(EntSld4);
    Release(EntSldC);
    Release(EntSldE);
    Release(EntSldO);
    Release(EntSldG);
    t_Mem.Release();
    Release(t_PLine);
    Release(EntSkipped);  // positions in the order table just released
    Release(EntSkippedReason);
}

void TJGdata::SetEntNo(std::int32_t a_yn, std::int32_t a_no) {
    MakeRoom(EntNo, EntN);
    GrowAppend(EntNo, EntN) = TJwwEntNo{a_yn, a_no};
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2) { a1 = a2; }
