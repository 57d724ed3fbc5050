/*
 * Checks the editor's view commands by their return values and by the traces they leave in the
 * document: change counts, undo records, cell text, host redraws and the last message. Each test
 * builds its own fixture on a small grid and then works on it step by step, so later expectations
 * rest on the state left by earlier calls.
 */
#include "editor_fixture.h"

#include "core/app/message_sink.h"
#include "formula/formula_var_set.h"
#include "report/editor/kvar_typing.h"
#include "report/editor/kvar_view_commands.h"

#include <gtest/gtest.h>

namespace V = KvarViewCommands;

namespace {

void SelectRange(CKvarDoc& doc, int left, int top, int right, int bottom)
{
    doc.EditSheet().ptCurCell = {left, top};
    doc.EditSheet().rectSel = {left, top, right, bottom};
    doc.EditSheet().nSelMode = 2;
}

} // namespace

TEST(KvarViewCommands, VariablesAndEditStates)
{
    EditorFixture f(GridSheet(5, 5));
    // The variable table: a changed set counts, no undo record.
    CFormulaVarSet vars = f.doc.Sheet().vars;
    // Setting a set equal to the document's own returns false; only after the Add below does the
    // same call report a change.
    EXPECT_FALSE(V::SetVariables(f.doc, vars));
    vars.m_vars.Add(CFormulaVar(QStringLiteral("#税率"), QStringLiteral("0.13"), 0, QString()));
    const qsizetype records = f.doc.History().UndoList().size();
    EXPECT_TRUE(V::SetVariables(f.doc, vars));
    EXPECT_EQ(f.doc.ChangeCounts()[8], 1);
    EXPECT_EQ(f.doc.History().UndoList().size(), records);

    // F4 then F4 again: one redraw.
    const int redraws = f.host.redraws;
    EXPECT_TRUE(V::SetEditState(*f.editor, 1));
    EXPECT_FALSE(V::SetEditState(*f.editor, 1));
    EXPECT_EQ(f.host.redraws, redraws + 1);
}

TEST(KvarViewCommands, Calculator)
{
    CRecordingSink sink;
    EditorFixture f(GridSheet(3, 3));
    const QString texts[] = {QStringLiteral("12.5"), QStringLiteral("合计"), QString(),
                             QStringLiteral("3"),    QStringLiteral("-4"),   QStringLiteral("x1")};
    for (int i = 0; i < 6; ++i)
        f.doc.EditSheet().arText[i] = Cell({texts[i], QString(), QString()});
    // Two areas overlapping on the first row.
    SelectRange(f.doc, 0, 0, 2, 1);
    // Cells 0 and 1 now lie in both areas, yet 12.5 appears once in the sum. The heading, the
    // empty cell and "x1" are left out, and -4 keeps its sign, giving "+-4".
    f.doc.EditSheet().arSelAreas.append(KvarRect{0, 0, 1, 0});
    EXPECT_EQ(KvarTyping::GetCalculatorExpression(f.doc), QStringLiteral("12.5+3+-4"));

    // The result goes into the current cell as one typing record.
    f.doc.EditSheet().nSelMode = 0;
    // SelectRange never touches arSelAreas, so the extra area has to be cleared by hand.
    f.doc.EditSheet().arSelAreas.clear();
    f.doc.EditSheet().ptCurCell = {2, 2};
    EXPECT_TRUE(V::SendCalculatorResult(*f.editor, f.Pane(), QStringLiteral("11.5")));
    // Column 2, row 2 of a three-column grid is index 2 * 3 + 2 = 8, the cell the message below
    // calls C3.
    EXPECT_EQ(ReportCellText::GetPart(f.doc.Sheet().arText[8], 0), QStringLiteral("11.5"));
    ASSERT_EQ(f.doc.History().UndoList().size(), 1);
    EXPECT_EQ(f.doc.History().UndoList()[0].nColumn, 2);
    // Too long: refused; read-only: cannot send.
    EXPECT_FALSE(V::SendCalculatorResult(*f.editor, f.Pane(), QString(251, QLatin1Char('9'))));
    EXPECT_EQ(sink.Last(), QStringLiteral("单元格C3的内容太长！"));
    f.doc.SetReadOnly(true);
    EXPECT_FALSE(V::SendCalculatorResult(*f.editor, f.Pane(), QStringLiteral("1")));
    // Still the one record from the accepted 11.5: neither refused send added another.
    EXPECT_EQ(f.doc.History().UndoList().size(), 1);
}
