// The exchange data's initial values, the growth rule of its tables and the
// element utilities.
#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"

// A new object starts with a 1189 by 841 sheet, every layer-group scale at 1, text kinds 1 to 10
// sized 3 by 3 with colour 2, and current kind 1 sized 2 by 2.
TEST(Model, InitialValuesAfterCreate) {
    TJGdata jg;
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_FALSE(jg.Zusun);
    EXPECT_FALSE(jg.WidF);
    EXPECT_EQ(jg.Jikukaku, 0.0);
    EXPECT_TRUE(jg.ZumenFile.empty());
    EXPECT_TRUE(jg.CurFont.empty());
    ASSERT_EQ(jg.LGrpScale.size(), 16u);
    for (double scale : jg.LGrpScale) EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
    EXPECT_EQ(jg.ZumenYsize, 841.0);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(jg.Mojisyu[k].mw, 3.0);
        EXPECT_EQ(jg.Mojisyu[k].mh, 3.0);
        EXPECT_EQ(jg.Mojisyu[k].md, 0.0);
        EXPECT_EQ(jg.Mojisyu[k].col, 2);
    }
    ASSERT_EQ(jg.RGB.size(), 356u);
    EXPECT_EQ(jg.CurLGrp, 0);
    EXPECT_EQ(jg.CurLay, 0);
    EXPECT_EQ(jg.CurWid, 0);
    EXPECT_EQ(jg.CurCol, 1);
    EXPECT_EQ(jg.CurLtp, 1);
    EXPECT_EQ(jg.CurMjs, 1);
    EXPECT_EQ(jg.CurMjsC, 1);
    EXPECT_EQ(jg.CurMjsW, 2.0);
    EXPECT_EQ(jg.CurMjsH, 2.0);
    EXPECT_EQ(jg.CurMjsD, 0.0);
    EXPECT_EQ(jg.LGrpStat, std::vector<std::int32_t>(16, 0));
    EXPECT_EQ(jg.LayStat, std::vector<std::int32_t>(256, 0));
    EXPECT_EQ(jg.LGrpName, std::vector<std::u16string>(16));
    EXPECT_EQ(jg.LayName, std::vector<std::u16string>(256));
    ASSERT_EQ(jg.IPoints.size(), 100u);
    for (const auto& p : jg.IPoints) EXPECT_TRUE(!p.flg && p.x == 0.0 && p.y == 0.0 && p.sta == 0);
    EXPECT_EQ(jg.IPointN, 0);

    // Every must-write flag starts set, so the first S_ command for each attribute writes its
    // line.
    EXPECT_TRUE(jg.*A::w_FlgLGrp && jg.*A::w_FlgLay && jg.*A::w_FlgCol && jg.*A::w_FlgLtp && jg.*A::w_FlgWid);
    EXPECT_TRUE(jg.*A::w_FlgMjs && jg.*A::w_FlgMbs && jg.*A::w_FlgFont && jg.*A::w_FlgPCol && jg.*A::w_FlgSCol);
    EXPECT_EQ(jg.*A::w_Col, 1);
    EXPECT_EQ(jg.*A::w_PtCol, 1);
    EXPECT_EQ(jg.*A::w_SlCol, 0);
    EXPECT_EQ(jg.*A::w_Font, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");

    EXPECT_EQ(jg.EntSunLine.att.Col, 1);
    EXPECT_EQ(jg.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(jg.EntSunLine.x2, 1.0);
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_TRUE(jg.EntNo.empty());
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_TRUE(jg.t_Mem.empty());
}

// DataInit restores counts, current values and names and empties EntNo and t_Mem, but the RGB
// table keeps what was set.
TEST(Model, DataInitReturnsEverythingButRgbToItsInitialState) {
    TJGdata jg;
    jg.RGB[5] = 77;
    jg.CurLGrp = 9;
    jg.LayName[3] = u"x";
    jg.SetEntNo(1, 0);
    jg.SendMem(u"lg0");
    jg.DataInit();
    EXPECT_EQ(jg.RGB[5], 77);  // the colour table is not part of the reset
    EXPECT_EQ(jg.CurLGrp, 0);
    EXPECT_TRUE(jg.LayName[3].empty());
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_TRUE(jg.EntNo.empty());
    EXPECT_EQ(jg.t_MemN, 0);
}

// EntNo grows in blocks of 1000 while EntN grows by one: the 1001st entry takes the size to 2000,
// keeps the first thousand and leaves the rest zero.
TEST(Model, ElementOrderGrowsInBlocksOfAThousandKeepingEntries) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) jg.SetEntNo(i % 15 + 1, i);
    EXPECT_EQ(jg.EntN, 1000);
    EXPECT_EQ(jg.EntNo.size(), 1000u);
    jg.SetEntNo(2, 1000);
    EXPECT_EQ(jg.EntN, 1001);
    EXPECT_EQ(jg.EntNo.size(), 2000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(jg.EntNo[i].yn, i % 15 + 1);
        EXPECT_EQ(jg.EntNo[i].no, i);
    }
    EXPECT_EQ(jg.EntNo[1000].yn, 2);
    EXPECT_EQ(jg.EntNo[1001].yn, 0);  // entries beyond the count hold zeros
}

// Neither call checks its values: SetEntNo stores a negative kind, and SetEntAttr copies the seven
// working values, colour -5 included, into the record.
TEST(Model, SetEntNoAndSetEntAttrStoreAnyIntegersUnchecked) {
    TJGdata jg;
    jg.SetEntNo(-7, 123456);
    EXPECT_EQ(jg.EntNo[0].yn, -7);
    EXPECT_EQ(jg.EntNo[0].no, 123456);

    jg.*A::w_IPNo = 12;
    jg.*A::w_LGrp = 3;
    jg.*A::w_Lay = 40;
    jg.*A::w_Col = -5;
    jg.*A::w_Ltp = 31;
    jg.*A::w_Wid = 7;
    jg.*A::w_Attr = 17;
    TJwwEntAttr at;
    jg.SetEntAttr(at);
    EXPECT_EQ(at.IPNo, 12);
    EXPECT_EQ(at.LGrp, 3);
    EXPECT_EQ(at.Lay, 40);
    EXPECT_EQ(at.Col, -5);
    EXPECT_EQ(at.Ltp, 31);
    EXPECT_EQ(at.Wid, 7);
    EXPECT_EQ(at.Attr, 17);
}

// CopyEntAttr copies all seven fields into its first argument from its second and leaves the
// second as it was.
TEST(Model, CopyEntAttrCopiesAllSevenFieldsAndLeavesTheSource) {
    const TJwwEntAttr source{1, 2, 3, 4, 5, 6, 7};
    TJwwEntAttr target{9, 9, 9, 9, 9, 9, 9};
    TJwwEntAttr sourceCopy = source;
    TJGdata::CopyEntAttr(target, sourceCopy);
    EXPECT_EQ(target.IPNo, 1);
    EXPECT_EQ(target.LGrp, 2);
    EXPECT_EQ(target.Lay, 3);
    EXPECT_EQ(target.Col, 4);
    EXPECT_EQ(target.Ltp, 5);
    EXPECT_EQ(target.Wid, 6);
    EXPECT_EQ(target.Attr, 7);
    EXPECT_EQ(sourceCopy.Attr, source.Attr);
}

// DataFree sets the counts back to zero along with the storage, so the next SendMem and SetEntNo
// write at index 0 and the tables grow again.
TEST(Model, AddingAfterDataFreeNeverStepsPastReleasedStorage) {
    TJGdata jg;
    for (int i = 0; i < 5; ++i) jg.SendMem(u"x");
    jg.SetEntNo(1, 0);
    jg.DataFree();
    jg.SendMem(u"lg0");
    jg.SetEntNo(2, 0);
    EXPECT_EQ(jg.t_MemN, 1);
    EXPECT_EQ(jg.t_Mem[0], u"lg0");
    EXPECT_EQ(jg.EntN, 1);
}
