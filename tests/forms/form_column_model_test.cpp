/*
 * Checks how CFormColumnModel turns a template layout into per-column attributes and a mapping
 * between template and shown positions. Both tests build a layout with LayoutColumn and pass the
 * same list to SetShownOrder and DecodeAttributes before reading the model. The first covers the
 * decoded values, the reads out of range and clearing; the second covers formula references whose
 * replacement would exceed the length limit.
 */
#include "forms/form_column.h"
#include "forms/form_column_model.h"
#include "formula/caculate.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

CFormColumn LayoutColumn(int type, int fact, int less, int more, const QString& spec)
{
    CFormColumn c;
    c.Set(type, fact, less, more, spec);
    return c;
}

// What the model is expected to hold for one template column.
struct ColumnModelCase
{
    // The layout entry fed to the model; the remaining fields are the values expected back.
    CFormColumn column;
    int id;
    QString valueType;
    QString align;
    int kind;
    int total;
    int scale;
    int editWidth;
    int less;
    int more;
    QString formula;
    // Position among the shown columns, or -1 for a hidden one.
    int shown;
};

} // namespace

TEST(FormColumnModelTest, DecodesEveryColumnAndShowsTheShownOnesInOrder)
{
    // Types from 100 up are shown and leave the rest as id: 101 gives id 1, while plain 2 is
    // hidden with id 2. The second number packs two widths: 1208 is shown width 12 and edit width
    // 8. In the spec's fourth part the tens digit is the total and the units digit the kind, so 12
    // gives total 1, kind 2. "@03" counts columns from one and takes the formula at index 2,
    // turning "@03+1" into "#c1*2+1".
    const QList<ColumnModelCase> cases = {
        // A shown text column: a text's total is none whatever the spec says.
        {LayoutColumn(101, 1208, 0, 0, QStringLiteral("名称/STRING NOT/LEFT/10/0/")), 1, "STRING NOT", "LEFT", 0, 0, 0,
         8, 0, 0, QString(), 0},
        // A hidden number column, summed, at a power of ten.
        {LayoutColumn(2, 1406, 1, 3, QStringLiteral("数量/NUMBER/RIGHT/10/2/")), 2, "NUMBER", "RIGHT", 0, 1, 2, 6, 1, 3,
         QString(), -1},
        // A computed column and one whose "@nn" reference takes its formula.
        {LayoutColumn(100, 1010, 0, 2, QStringLiteral("金额/NUMBER/RIGHT/22/0/#c1*2")), 0, "NUMBER", "RIGHT", 2, 2, 0,
         10, 0, 2, "#c1*2", 1},
        {LayoutColumn(100, 912, 0, 2, QStringLiteral("加一/NUMBER/CENTER/12/0/@03+1")), 0, "NUMBER", "CENTER", 2, 1, 0,
         12, 0, 2, "#c1*2+1", 2},
        // A spec with parts missing keeps the defaults.
        {LayoutColumn(105, 1510, 0, 0, QStringLiteral("备注")), 5, "MDBSTRING", "LEFT", 0, 0, 0, 10, 0, 0, QString(),
         3},
    };
    QList<CFormColumn> layout;
    for (const ColumnModelCase& c : cases)
        layout.append(c.column);

    CFormColumnModel model;
    model.SetExtraCells(2);
    model.SetShownOrder(layout);
    model.DecodeAttributes(layout);

    // Stops here on a wrong count, since the loop below reads the model by these positions.
    ASSERT_EQ(model.TemplateCount(), cases.size());
    EXPECT_EQ(model.ShownCount(), 4);
    // Template positions, with the hidden column 1 left out.
    EXPECT_EQ(model.ShownOrder(), (QList<int>{0, 2, 3, 4}));
    EXPECT_EQ(model.ShownWidths(), (QList<int>{12, 10, 9, 15}));
    EXPECT_EQ(model.ExtraCells(), 2);
    for (int k = 0; k < cases.size(); ++k) {
        const ColumnModelCase& c = cases[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(model.Id(k), c.id);
        EXPECT_EQ(model.ValueType(k), c.valueType);
        EXPECT_EQ(model.IsNumber(k), c.valueType == QLatin1String("NUMBER"));
        EXPECT_EQ(model.Align(k), c.align);
        EXPECT_EQ(model.Kind(k), c.kind);
        EXPECT_EQ(model.TotalKind(k), c.total);
        EXPECT_EQ(model.Scale(k), c.scale);
        EXPECT_EQ(model.EditWidth(k), c.editWidth);
        EXPECT_EQ(model.LessDecimals(k), c.less);
        EXPECT_EQ(model.MoreDecimals(k), c.more);
        EXPECT_EQ(model.Formula(k), c.formula);
        EXPECT_FALSE(model.IsOverlong(k));
        EXPECT_EQ(model.ShownPosition(k), c.shown);
        // The reverse lookup exists just for shown columns; a hidden one has no position to start
        // from.
        if (c.shown >= 0) {
            EXPECT_EQ(model.TemplatePosition(c.shown), k);
        }
    }

    // Outside the columns every reader answers empty.
    for (int outside : {-1, int(cases.size())}) {
        EXPECT_EQ(model.ValueType(outside), QString());
        EXPECT_EQ(model.MoreDecimals(outside), 0);
        EXPECT_EQ(model.ShownWidth(outside), 0);
    }
    // Four columns are shown, so 4 is the first position past the end, though it is still a valid
    // template position.
    EXPECT_EQ(model.TemplatePosition(4), -1);
    EXPECT_EQ(model.TemplatePosition(-1), -1);

    // A new layout starts from nothing but the extra cells.
    model.Clear();
    EXPECT_EQ(model.ShownCount(), 0);
    EXPECT_EQ(model.TemplateCount(), 0);
    EXPECT_EQ(model.ExtraCells(), 2);
}

TEST(FormColumnModelTest, AFormulaThatWouldGrowTooLongKeepsItsTextAndIsMarked)
{
    // Just over half the limit: one copy plus "+1" fits, but two copies joined by "+" do not.
    const QString longFormula(CCaculate::kMaxTextLength / 2 + 1, QLatin1Char('1'));
    const QList<CFormColumn> layout = {
        LayoutColumn(100, 1010, 0, 2, QStringLiteral("甲/NUMBER/RIGHT/12/0/") + longFormula),
        LayoutColumn(100, 1010, 0, 2, QStringLiteral("乙/NUMBER/RIGHT/12/0/@01+@01")),
        LayoutColumn(100, 1010, 0, 2, QStringLiteral("丙/NUMBER/RIGHT/12/0/@01+1")),
    };
    CFormColumnModel model;
    model.SetShownOrder(layout);
    model.DecodeAttributes(layout);
    // The list holds template positions, so 1 is the second column.
    EXPECT_EQ(model.OverlongFormulas(), QList<int>{1});
    EXPECT_TRUE(model.IsOverlong(1));
    // The text stays wholly unexpanded, not replaced up to the limit.
    EXPECT_EQ(model.Formula(1), QStringLiteral("@01+@01"));
    EXPECT_FALSE(model.IsOverlong(2));
    // An overlong column does not stop the ones after it from being expanded.
    EXPECT_EQ(model.Formula(2), longFormula + QStringLiteral("+1"));
}
