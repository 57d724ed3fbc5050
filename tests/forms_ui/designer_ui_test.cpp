/*
 * Drives the form designer's property sheet without a user: a test builds the sheet on an opened
 * document, works its pages through their lists and edits, and then looks at the outcome. List
 * changes show in the sheet's own model at once, accept() writes to the database, and the sink
 * collects the messages a user would have seen. A refusal shows as an unchanged count or result,
 * mostly with a message. The last test goes through document commands instead and lets real modal
 * dialogs come up.
 */
#include "../forms/form_test_support.h"
#include "core/pageset/page_set.h"
#include "core/session/command_ids.h"
#include "forms_ui/designer/column_list_ctrl.h"
#include "forms_ui/designer/column_prop_dlg.h"
#include "forms_ui/designer/head_note_list_ctrl.h"
#include "forms_ui/designer/kv_public_page1.h"
#include "forms_ui/designer/kv_public_page2.h"
#include "forms_ui/designer/kv_public_page3.h"
#include "forms_ui/designer/kv_public_page4.h"
#include "forms_ui/designer/kv_public_sheet.h"
#include "forms_ui/designer/top_word_list_ctrl.h"
#include "forms_ui/form_ui_host.h"
#include "ui/edit/mask_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

class SheetTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        doc = Open();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use doc without
        // a null check.
        ASSERT_NE(doc, nullptr);
    }
    TestDoc* doc = nullptr;
};

} // namespace

TEST_F(SheetTest, PagesShowTheLayout)
{
    CKvPublicSheet sheet(doc);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("文档属性"));
    ASSERT_EQ(sheet.Tabs()->count(), 4);
    EXPECT_EQ(sheet.Tabs()->tabText(1), QStringLiteral("栏 属 性  "));
    EXPECT_EQ(sheet.Page1()->NameEdit()->text(), QStringLiteral("测试单"));
    // A built-in form keeps its number.
    EXPECT_FALSE(sheet.Page1()->NumberEdit()->isEnabled());

    CColumnListCtrl* columns = sheet.Page2()->List();
    ASSERT_EQ(columns->ItemCount(), 5);
    EXPECT_EQ(columns->ItemText(3, 1), QStringLiteral("金额"));
    EXPECT_TRUE(columns->GetCheck(0));
    EXPECT_FALSE(columns->GetCheck(4));
    // Fixed columns cannot be deleted; the added one can.
    columns->SelectRow(0);
    EXPECT_FALSE(columns->IsCommandAllowed(CommandId::Delete));
    columns->SelectRow(3);
    EXPECT_TRUE(columns->IsCommandAllowed(CommandId::Delete));
    EXPECT_FALSE(columns->IsCommandAllowed(CommandId::EditCopy));

    EXPECT_EQ(sheet.Page3()->List()->ItemCount(), 4);
    CHeadNoteListCtrl* notes = sheet.Page4()->List();
    ASSERT_EQ(notes->ItemCount(), 3);
    EXPECT_EQ(notes->ItemText(0, 4), QStringLiteral("10％"));
    notes->SelectRow(0);
    EXPECT_FALSE(notes->IsCommandAllowed(CommandId::Delete)); // system field
    // Row 0 leaves the selection first, so that the next answer is about row 1 alone.
    notes->ClearSelection();
    notes->SelectRow(1);
    EXPECT_TRUE(notes->IsCommandAllowed(CommandId::Delete));
}

TEST_F(SheetTest, CheckBoxOfFixedShowModeIsRefused)
{
    // In this mode column 0 refuses its box: SetCheck(0, false) leaves both the list and the model
    // as they were, while column 3 of the same list gives way.
    doc->showMode = 1;
    CKvPublicSheet sheet(doc);
    CColumnListCtrl* columns = sheet.Page2()->List();
    columns->SetCheck(0, false);
    EXPECT_TRUE(columns->GetCheck(0));
    EXPECT_TRUE(sheet.Model().m_Layout.m_aColumns[0].IsShown());
    // The added column (no id) follows its box.
    columns->SetCheck(3, false);
    EXPECT_FALSE(sheet.Model().m_Layout.m_aColumns[3].IsShown());
}

TEST_F(SheetTest, NewColumnThroughDialogAndOkStoresIt)
{
    CKvPublicSheet sheet(doc);
    CColumnListCtrl* columns = sheet.Page2()->List();
    columns->SelectRow(1);
    // Stands in for showing the dialog: it types, presses OK and returns the result that OnNew()
    // acts on. The first name is refused because it holds a slash, the character that separates
    // the parts of a stored column formula.
    columns->m_runDialog = [this](QDialog& d) {
        auto& dlg = static_cast<CColumnPropDlg&>(d);
        static_cast<CMaskEdit*>(dlg.Control(CColumnEdit::IdName))->setText(QStringLiteral("单价/元"));
        dlg.accept();
        EXPECT_EQ(sink.Last(), QStringLiteral("栏名称中不能含有“/”，重输！"));
        // A refused accept() leaves the result at 0, so the same dialog can be corrected and
        // accepted again.
        EXPECT_EQ(dlg.result(), 0);
        static_cast<CMaskEdit*>(dlg.Control(CColumnEdit::IdName))->setText(QStringLiteral("折扣"));
        dlg.SetNumber(false);
        dlg.accept();
        return dlg.result();
    };
    columns->OnNew();
    ASSERT_EQ(columns->ItemCount(), 6);
    // The new column takes the selected place, row 1, and the columns from there on move down by
    // one.
    EXPECT_EQ(columns->ItemText(1, 1), QStringLiteral("折扣"));
    EXPECT_EQ(columns->ItemText(1, 4), QStringLiteral("文字"));
    EXPECT_EQ(columns->GetFirstSelected(), 1);

    // The new column has a heading block of its own: the heading stays
    // whole, without a warning, the others over their columns.
    const qsizetype messages = sink.Texts().size();
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sink.Texts().size(), messages) << sink.Last().toStdString();
    CFormTemplate stored;
    stored.Attach(db, 150, 0);
    stored.ReadColumns();
    stored.ReadTopWords();
    ASSERT_EQ(stored.m_aColumns.size(), 6);
    EXPECT_EQ(stored.m_aColumns[1].sFormula, QStringLiteral("折扣/MDBSTRING/RIGHT/01/0/"));
    // Sorting makes the check independent of the stored order. With a column put in at place 2,
    // the word over 金额 goes from column 4 to column 5.
    QStringList heading;
    for (const CFormTopWord& w : stored.m_aTopWords)
        heading << QStringLiteral("%1@%2").arg(w.sWords).arg(w.nCol1);
    heading.sort();
    EXPECT_EQ(heading.join(u' '), QStringLiteral("单价@4 品名@1 折扣@2 数量@3 金额@5"));
}

TEST_F(SheetTest, EmptyNameKeepsSheetOpen)
{
    CKvPublicSheet sheet(doc);
    sheet.Page1()->NameEdit()->setText(QString());
    sheet.accept();
    // Rejected is also the result of a dialog that was never finished, so this shows that accept()
    // stopped early.
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(sink.Last(), QStringLiteral("标题名称不能为空，返回修改。"));
}

TEST_F(SheetTest, HeadingWordsCopyAndPasteBetweenForms)
{
    CKvPublicSheet a(doc);
    CTopWordListCtrl* words = a.Page3()->List();
    words->SelectRow(0);
    words->SelectRow(1);
    words->RunCommand(CommandId::EditCopy);
    words->RunCommand(CommandId::Delete); // two selected: refused
    EXPECT_EQ(words->ItemCount(), 4);
    // SelectRow() adds to the selection here, and Delete wants a single row, so the two rows are
    // dropped before one is chosen.
    words->ClearSelection();
    words->SelectRow(0);
    words->RunCommand(CommandId::Delete);
    words->RunCommand(CommandId::EditPaste);
    // The first word's cell is free again; the second overlaps and is refused.
    EXPECT_EQ(words->ItemCount(), 4);
    EXPECT_EQ(a.Model().m_Layout.m_aTopWords.last().sWords, QStringLiteral("品名"));
    EXPECT_EQ(words->SelectedCount(), 1);
    EXPECT_FALSE(sink.Last().isEmpty());
}

TEST_F(SheetTest, MainWindowHostRunsThePropertiesSheetAndTheTextExport)
{
    CFormUiHost ui(nullptr);
    ui.Install();
    QStringList shown;
    auto closeNextDialog = [&shown] {
        // The timer is queued before the command, because a modal dialog blocks the caller; it
        // fires inside the dialog's own event loop. Without a dialog nothing is appended and the
        // final comparison fails.
        QTimer::singleShot(0, [&shown] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown.append(QString::fromLatin1(dlg->metaObject()->className()));
                dlg->reject();
            }
        });
    };
    closeNextDialog();
    doc->OnCommand(CommandId::Properties);
    closeNextDialog();
    doc->OnCommand(CommandId::SaveAsText);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("CKvPublicSheet"), QStringLiteral("CSaveAsTextSheet")}));
    // ui is local to this test, so the usual host goes back before ui is destroyed.
    FormServices::SetHost(&host);
}
