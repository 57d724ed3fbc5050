/*
 * Checks the report sheet's data object on its own and through a CKvarDoc: the values a fresh
 * sheet starts with, what copying and assigning carry over, how cells and grid points are
 * numbered, and which fields each IsSame comparison looks at. The comparisons divide the sheet
 * into parts, so a field missed by one of them may still be covered by another. No database or
 * file is opened here.
 */
#include "report/engine/kvar_doc.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

TEST(KvarData, NewSheet)
{
    const CKvarData d;
    EXPECT_EQ(d.nRowNum, 0);
    EXPECT_EQ(d.nColNum, 0);
    EXPECT_EQ(d.arLineStyle, (QList<KvarPair>{{1, 1}}));
    EXPECT_EQ(d.arLineColor, (QList<KvarPair>{{0xC0C0C0, 0xC0C0C0}}));
    // A sheet of 0 rows and 0 columns still has one grid point, (0 + 1) * (0 + 1), hence the
    // single entry in each line list above.
    EXPECT_EQ(d.PointCount(), 1);
    EXPECT_EQ(d.nScrFact, 100);
    EXPECT_EQ(d.nLpFact, 100);
    EXPECT_EQ(d.rectBound, (KvarRect{200, 250, 200, 200}));
    EXPECT_EQ(d.rectStatic, (KvarRect{1, 2, 1, 1}));
    EXPECT_EQ(d.sizePaper, (KvarPair{2100, 2970}));
    EXPECT_EQ(d.bIsRowFirst, 0);
    EXPECT_EQ(d.sCopyRight, QStringLiteral("Kvar-> 1.0"));
    EXPECT_EQ(d.vars.m_vars.GetSize(), 0);
}

TEST(KvarData, CopyLeavesTheVariablesBehind)
{
    const CKvarData sample = SampleSheet();
    const CKvarData copy(sample);
    EXPECT_TRUE(copy.IsSameInfo(sample) && copy.IsSameFormats(sample) && copy.IsSameTexts(sample)
                && copy.IsSamePageSetup(sample) && copy.IsSameSizes(sample) && copy.IsSamePageBreaks(sample));
    // IsSameInfo passes over the title, so the checks above would not notice a lost one.
    EXPECT_EQ(copy.sTitle, sample.sTitle);
    EXPECT_EQ(copy.sSumProgram, sample.sSumProgram);
    EXPECT_FALSE(copy.IsSameVars(sample));

    CKvarData assigned;
    // The target gets a variable of its own first, to show that assignment neither replaces nor
    // clears the list it finds.
    assigned.vars.m_vars.Add(CFormulaVar(QStringLiteral("#own"), QStringLiteral("1"), 4, QString()));
    assigned = sample;
    EXPECT_EQ(assigned.vars.m_vars.GetSize(), 1);
    EXPECT_EQ(assigned.vars.m_vars[0].m_sName, QStringLiteral("#own"));
}

TEST(KvarData, CellsAndGridPointsOfATwoByThreeSheet)
{
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(2, 3);
    // Arguments are column, then row. Cells run 3 to a row, so 1 * 3 + 2 = 5; points run 4 to a
    // row, one more than the columns, so 1 * 4 + 2 = 6.
    EXPECT_EQ(doc.Sheet().CellIndex(2, 1), 5);
    EXPECT_EQ(doc.Sheet().PointIndex(2, 1), 6);
    doc.EditSheet().arLineStyle[6] = {11, 12};
    doc.EditSheet().arLineStyle[7] = {13, 14};
    doc.EditSheet().arLineStyle[10] = {15, 16};
    doc.EditSheet().arBkColor[5] = 0x123456;
    CKvarCellFormat f;
    doc.GetCellFormat(2, 1, &f);
    // Edges come as left, top, right, bottom. Point 6 gives left 11 and top 12, its right
    // neighbour 7 gives 13 from its first value, and point 10, one row of 4 below, gives 16 from
    // its second. 14 and 15 belong to other cells.
    EXPECT_EQ(f.edgeStyle, (std::array<qint32, 4>{11, 12, 13, 16}));
    EXPECT_EQ(f.background, 0x123456);
}

TEST(KvarData, WhatEachComparisonCovers)
{
    const CKvarData base = SampleSheet();
    const struct
    {
        const char* change;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(CKvarData&);
        bool (CKvarData::*same)(const CKvarData&) const;
        bool expected;
    } cases[] = {
        {"submission number", [](CKvarData& d) { d.srptNo = QStringLiteral("9"); }, &CKvarData::IsSameInfo, false},
        {"title", [](CKvarData& d) { d.sTitle = QStringLiteral("t"); }, &CKvarData::IsSameInfo, true},
        {"program in info", [](CKvarData& d) { d.sSumProgram.clear(); }, &CKvarData::IsSameInfo, true},
        {"program in formats", [](CKvarData& d) { d.sSumProgram.clear(); }, &CKvarData::IsSameFormats, false},
        {"password", [](CKvarData& d) { d.sReadPsd = QStringLiteral("x"); }, &CKvarData::IsSameInfo, false},
        {"last point's colour", [](CKvarData& d) { d.arLineColor.last().first = 1; }, &CKvarData::IsSameFormats, false},
        {"zoom", [](CKvarData& d) { d.nLpFact = 50; }, &CKvarData::IsSamePageSetup, false},
        {"selection",
         [](CKvarData& d) {
             d.ptCurCell = {1, 1};
         },
         &CKvarData::IsSamePageSetup, true},
        {"break order",
         [](CKvarData& d) {
             d.arColBreak = {1, 2};
         },
         &CKvarData::IsSamePageBreaks, false},
        {"row height", [](CKvarData& d) { d.arRowHeight[1] = 1; }, &CKvarData::IsSameSizes, false},
        {"child value", [](CKvarData& d) { d.arText[5] += kSep + QStringLiteral("1"); }, &CKvarData::IsSameTexts,
         false},
    };
    // Each case edits a fresh copy, so one change cannot hide or cause the result of the next.
    for (const auto& c : cases) {
        CKvarData edited = base;
        c.edit(edited);
        EXPECT_EQ((edited.*c.same)(base), c.expected) << c.change;
    }
}
