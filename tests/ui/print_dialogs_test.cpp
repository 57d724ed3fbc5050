/*
 * Checks the list page setup, print field and special print dialogs against a real parameter table
 * by filling their controls and calling InitDialog, CheckInput and RunCommand directly. What a
 * dialog stores is read back through another dialog, a loaded field or a query on SysCsTab, and
 * its messages come from the fixture's sink. The special print dialog also asks the application's
 * modules for projects and default fields. Its tests therefore set a CKvApp before they make the
 * dialog and clear it before the local app is destroyed.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/print/print_field.h"
#include "core/print/print_paper.h"
#include "core/session/command_ids.h"
#include "ui/edit/mask_edit.h"
#include "ui/print/list_page_setup_dlg.h"
#include "ui/print/print_field_dlg.h"
#include "ui/print/special_print_dlg.h"
#include "ui/print/special_print_field_list.h"

#include "print_fixture.h"
#include "qstring_printer.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A module offering print project 12 "销售发票" with two default fields.
class PrintModule : public CKvDataType
{
public:
    // Does two jobs, chosen by the project number. With -1 it appends the offered project to both
    // lists, which must grow in step. With 12 it leaves the lists alone and writes the default
    // fields to the database. Other numbers are ignored.
    void ListSpecialPrintFields(int, int project, QList<int>& numbers, QStringList& names, CDaoDatabase* db) override
    {
        if (project == -1) {
            numbers << 12;
            names << QStringLiteral("销售发票");
            return;
        }
        if (project != 12)
            return;
        ++defaultsStored;
        // Only rows 1 and 2 are removed before they are written again, so a restore leaves the
        // project's paper in row 0 and the user fields from 1000 up untouched.
        CSysCsTab(db).DeleteRow(12, 1);
        CSysCsTab(db).DeleteRow(12, 2);
        CPrintField f;
        f.m_nNumber = 1;
        f.m_sName = QStringLiteral("客户名称");
        f.m_nX = 200;
        f.m_nY = 300;
        f.Save(12, db);
        // The same object is saved again with only its number and name changed, so the second
        // field is set to the first one's position.
        f.m_nNumber = 2;
        f.m_sName = QStringLiteral("日期");
        f.Save(12, db);
    }
    // Counts the runs that stored defaults, not the calls that only listed projects.
    int defaultsStored = 0;
};

// As a member, the sink is in place before the test body starts and records until the fixture is
// destroyed.
class PrintDialogsTest : public PrintTest
{
protected:
    CRecordingSink sink;
};

TEST_F(PrintDialogsTest, ListPageSetupRoundTrip)
{
    {
        CListPageSetupDlg dlg;
        // The key picks the rows to load and store, so it must be set before InitDialog.
        dlg.Settings().m_nPrintKey = 3;
        dlg.Settings().m_sText[0] = QStringLiteral("存货目录");
        dlg.SetDatabase(&db);
        dlg.InitDialog();
        EXPECT_EQ(dlg.m_pPaper->currentText(), QStringLiteral("2100 x 2970 A4纸"));
        EXPECT_EQ(dlg.m_pTitle->text(), QStringLiteral("存货目录"));
        EXPECT_TRUE(dlg.m_pPortrait->isChecked());
        // Unchanged settings store only the three texts.
        ASSERT_TRUE(dlg.CheckInput());
        EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 9002 AND CSN = 3")), 3);

        dlg.m_pPaper->setCurrentIndex(dlg.m_pPaper->findText(QStringLiteral("1840 x 2600 16开")));
        dlg.m_pLandscape->setChecked(true);
        dlg.m_pHead->setPlainText(QStringLiteral("单位：朔禾\n第 %0 页"));
        dlg.m_pMargin[CListPrintSet::Left]->setText(QStringLiteral("150"));
        ASSERT_TRUE(dlg.CheckInput());
    }
    // A new dialog with the same key is given no title or paper here, so the values it shows below
    // come from the table.
    CListPageSetupDlg again;
    again.Settings().m_nPrintKey = 3;
    again.SetDatabase(&db);
    again.InitDialog();
    EXPECT_EQ(again.m_pPaper->currentText(), QStringLiteral("1840 x 2600 16开"));
    EXPECT_TRUE(again.m_pLandscape->isChecked());
    EXPECT_EQ(again.m_pHead->toPlainText(), QStringLiteral("单位：朔禾\n第 %0 页"));
    // The control separates lines with a single line feed, while the settings hold a carriage
    // return and a line feed. That is why a break counts two in the length check below.
    EXPECT_EQ(again.Settings().m_sText[CListPrintSet::PageHead], QStringLiteral("单位：朔禾\r\n第 %0 页"));
    EXPECT_EQ(again.m_pMargin[CListPrintSet::Left]->text(), QStringLiteral("150"));
    // Landscape is stored with the portrait sheet.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 9002 AND CSN = 3 AND CSNA = '30'")),
              QStringLiteral("1840"));
    // The stored sheet stays 1840 x 2600. Landscape only swaps the sides when the page width is
    // asked for, which gives 2600.
    EXPECT_EQ(again.Settings().PageWidth(), 2600);

    // A page-head text stays within its row's 200 characters, line breaks counting two.
    again.m_pHead->setPlainText(QString(199, QLatin1Char('a')) + QStringLiteral("\nb"));
    EXPECT_EQ(again.m_pHead->toPlainText(), QString(199, QLatin1Char('a')));

    // A size not among the choices reads as the user's own.
    again.m_pPaper->setEditText(QStringLiteral("2410 x 1400"));
    ASSERT_TRUE(again.CheckInput());
    CListPageSetupDlg third;
    third.Settings().m_nPrintKey = 3;
    third.SetDatabase(&db);
    third.InitDialog();
    EXPECT_EQ(third.m_pPaper->currentText(), QStringLiteral("2410 x 1400 自定义"));
    // Cutting the long page head raised no message either.
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(PrintDialogsTest, ListPageSetupMessages)
{
    CListPageSetupDlg dlg;
    dlg.Settings().m_nPrintKey = 8;
    dlg.SetDatabase(&db);
    dlg.InitDialog();
    // Each case sets the paper and both margins, so no value is left over from the case before. In
    // the fourth, a left margin of 900 leaves 100 of the 1000 width before the right margin is
    // taken off. In the fifth, a top margin of 500 leaves 100 of 600.
    struct { const char* paper; const char* left; const char* top; const char* message; } cases[] = {
        {"A4", "200", "200", "未录入有效的纸张宽度！"},
        {"400 x 2970", "200", "200", "纸张术小！"},
        {"2100 x 450", "200", "200", "纸张术小！"},
        {"1000 x 2970", "900", "200", "纸张宽度无法与纸边距匹配！"},
        {"1000 x 600", "200", "500", "纸张长度无法与纸边距匹配！"},
    };
    for (const auto& c : cases) {
        sink.Clear();
        dlg.m_pPaper->setEditText(QString::fromUtf8(c.paper));
        dlg.m_pMargin[CListPrintSet::Left]->setText(QString::fromUtf8(c.left));
        dlg.m_pMargin[CListPrintSet::Top]->setText(QString::fromUtf8(c.top));
        EXPECT_FALSE(dlg.CheckInput()) << c.paper;
        EXPECT_EQ(sink.Last(), QString::fromUtf8(c.message)) << c.paper;
        EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    }
    // The query names no print key, so it shows that the refused inputs stored nothing under any
    // key.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 9002")), 0);
    // The edits take at most three digits and no letters.
    dlg.m_pRowHeight[0]->setText(QStringLiteral("1234"));
    EXPECT_EQ(dlg.m_pRowHeight[0]->text(), QStringLiteral("123"));
    // Too many digits are cut to the first three, but a letter makes the edit go back to its whole
    // former text.
    dlg.m_pMargin[0]->setText(QStringLiteral("12a"));
    EXPECT_EQ(dlg.m_pMargin[0]->text(), QStringLiteral("200"));
}

TEST_F(PrintDialogsTest, FieldDialogNumbersAndDuplicates)
{
    CPrintField f;
    f.m_nNumber = 15;
    f.m_sName = QStringLiteral("单号");
    f.Save(12, &db);

    CPrintFieldDlg add(&db, 12, 0, true);
    ASSERT_TRUE(add.InitDialog());
    EXPECT_EQ(add.windowTitle(), QStringLiteral("增加打印字域"));
    // Field 15 is a module's, below the user range, so the first number proposed is 1000 and not
    // 16.
    EXPECT_EQ(add.m_pNumber->text(), QStringLiteral("1000"));
    EXPECT_EQ(add.m_pFace->currentText(), QStringLiteral("宋体"));
    add.m_pNumber->setText(QStringLiteral("999"));
    EXPECT_FALSE(add.CheckInput());
    EXPECT_EQ(sink.Last(), QStringLiteral("用户自定义字域的序号应不小于1000！"));
    add.m_pNumber->setText(QStringLiteral("1003"));
    add.m_pName->setText(QStringLiteral("备注"));
    add.m_pX->setText(QStringLiteral("120"));
    add.m_pPrintWidth->setText(QStringLiteral("12"));
    // The face is chosen by index but stored by name, as the check on the loaded field shows.
    add.m_pFace->setCurrentIndex(1);
    add.m_pUnderline->setChecked(true);
    ASSERT_TRUE(add.CheckInput());
    CPrintField stored;
    ASSERT_EQ(stored.Load(12, 1003, &db), 1);
    EXPECT_EQ(stored.m_sName, QStringLiteral("备注"));
    EXPECT_EQ(stored.m_nX, 120);
    EXPECT_EQ(stored.m_nPrintWidth, 12);
    EXPECT_EQ(stored.m_nUnderline, 1);
    EXPECT_EQ(stored.m_sFace, QStringLiteral("黑体"));

    CPrintFieldDlg next(&db, 12, 0, true);
    ASSERT_TRUE(next.InitDialog());
    // The proposal follows the highest user number, 1003, and does not fill the free 1000.
    EXPECT_EQ(next.m_pNumber->text(), QStringLiteral("1004"));
    next.m_pNumber->setText(QStringLiteral("1003"));
    EXPECT_FALSE(next.CheckInput());
    EXPECT_EQ(sink.Last(), QStringLiteral("字域序号重复！"));

    // Changing the user field: keeping its own number passes, another used number does not.
    CPrintField other;
    // Only the number matters here: the row has to exist so that 1010 counts as used.
    other.m_nNumber = 1010;
    other.Save(12, &db);
    CPrintFieldDlg change(&db, 12, 1003, false);
    ASSERT_TRUE(change.InitDialog());
    EXPECT_EQ(change.windowTitle(), QStringLiteral("修改打印字域属性"));
    EXPECT_FALSE(change.m_pNumber->isReadOnly());
    change.m_pNumber->setText(QStringLiteral("1010"));
    EXPECT_FALSE(change.CheckInput());
    EXPECT_EQ(sink.Last(), QStringLiteral("字域序号重复！"));
    change.m_pNumber->setText(QStringLiteral("1003"));
    change.m_pY->setText(QStringLiteral("77"));
    ASSERT_TRUE(change.CheckInput());
    // Renumbering moves the field. Row 1003 must be gone afterwards, and the Y of 77 stored a
    // moment ago must turn up under 1020.
    change.m_pNumber->setText(QStringLiteral("1020"));
    ASSERT_TRUE(change.CheckInput());
    EXPECT_FALSE(PrintPaper::FieldExists(12, 1003, &db));
    ASSERT_EQ(stored.Load(12, 1020, &db), 1);
    EXPECT_EQ(stored.m_nY, 77);

    // A module's field keeps its number and name.
    CPrintFieldDlg module(&db, 12, 15, false);
    ASSERT_TRUE(module.InitDialog());
    EXPECT_TRUE(module.m_pNumber->isReadOnly());
    EXPECT_TRUE(module.m_pName->isReadOnly());

    sink.Clear();
    CPrintFieldDlg missing(&db, 12, 4321, false);
    // A false result means that there is nothing to edit, and the dialog has already told the user
    // why.
    EXPECT_FALSE(missing.InitDialog());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("该字域不存在！")});
}

TEST_F(PrintDialogsTest, SpecialPrintWithoutProjectStaysIdle)
{
    // An application with no modules added offers no projects, which is the state this test needs.
    CKvApp app;
    SetKvApp(&app);
    CSpecialPrintDlg dlg(&db);
    dlg.InitDialog();
    EXPECT_EQ(dlg.m_pProject->count(), 0);
    EXPECT_EQ(dlg.CurrentProject(), -1);
    EXPECT_EQ(dlg.m_pList->ItemCount(), 0);
    for (int cmd : {CommandId::New, CommandId::Modify, CommandId::Delete, CommandId::CoordinateChart,
                    CommandId::RestoreDefaults})
        EXPECT_FALSE(dlg.IsCommandAllowed(cmd)) << cmd;
    // In edit mode the button would read 确认, so the unchanged label confirms that the click was
    // ignored.
    dlg.OnPaperButton();
    EXPECT_FALSE(dlg.IsPaperEditMode());
    EXPECT_EQ(dlg.m_pPaperButton->text(), QStringLiteral("纸张"));
    // The list's context menu: the chart and the defaults in place of cut, copy and paste; all disabled.
    QStringList items;
    for (QAction* a : dlg.m_pList->PrepareContextMenu()->actions()) {
        if (a->isSeparator())
            continue;
        items << a->text();
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_TRUE(items.contains(QStringLiteral("打印坐标图")));
    EXPECT_TRUE(items.contains(QStringLiteral("恢复默认值")));
    for (const QString& item : items)
        EXPECT_FALSE(item.startsWith(QStringLiteral("剪切")) || item.startsWith(QStringLiteral("复制"))
                     || item.startsWith(QStringLiteral("粘贴")))
            << item.toStdString();
    // Without a project the check fails silently, so a caller gets false with no message to go
    // with it.
    EXPECT_FALSE(dlg.CheckInput());
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")), 0);
    SetKvApp(nullptr);
}

TEST_F(PrintDialogsTest, SpecialPrintWithProject)
{
    CKvApp app;
    auto module = std::make_unique<PrintModule>();
    // The pointer is taken before the move, because the unique_ptr is empty afterwards. It stays
    // usable as long as app keeps the module.
    PrintModule* m = module.get();
    app.AddDataType(std::move(module));
    SetKvApp(&app);

    CSpecialPrintDlg dlg(&db);
    dlg.InitDialog();
    ASSERT_EQ(dlg.m_pProject->count(), 1);
    EXPECT_EQ(dlg.m_pProject->itemText(0), QStringLiteral("12   销售发票"));
    EXPECT_EQ(dlg.CurrentProject(), 12);
    // The project had no fields: the module stored its defaults.
    EXPECT_EQ(m->defaultsStored, 1);
    ASSERT_EQ(dlg.m_pList->ItemCount(), 2);
    EXPECT_EQ(dlg.m_pList->ItemText(0, 1), QStringLiteral("客户名称"));
    EXPECT_EQ(dlg.m_pList->ItemText(0, 2), QStringLiteral("(200,300)"));
    EXPECT_EQ(dlg.m_pList->ItemText(0, 5), QStringLiteral("否"));
    EXPECT_EQ(dlg.m_pPaper->currentText(), QStringLiteral("2100 x 2970 A4纸"));

    // Module fields cannot be deleted; user fields can, without confirmation.
    dlg.m_pList->SelectRow(0);
    EXPECT_FALSE(dlg.IsCommandAllowed(CommandId::Delete));
    EXPECT_FALSE(dlg.m_pList->IsCommandEnabled(CommandId::Delete));
    EXPECT_TRUE(dlg.IsCommandAllowed(CommandId::Modify));
    EXPECT_FALSE(dlg.IsCommandAllowed(CommandId::EditCopy));
    CPrintField user;
    user.m_nNumber = 1000;
    user.m_sName = QStringLiteral("备注");
    user.Save(12, &db);
    // The field was saved behind the dialog's back, so the list must be read again before row 2
    // exists.
    dlg.RefillList();
    ASSERT_EQ(dlg.m_pList->ItemCount(), 3);
    dlg.m_pList->SelectRow(2);
    ASSERT_TRUE(dlg.IsCommandAllowed(CommandId::Delete));
    dlg.RunCommand(CommandId::Delete);
    EXPECT_EQ(dlg.m_pList->ItemCount(), 2);
    // The deleted row was the last one, so the selection moves up to the new last row.
    EXPECT_TRUE(dlg.m_pList->IsSelected(1));
    EXPECT_FALSE(PrintPaper::FieldExists(12, 1000, &db));

    // Paper: edit mode, messages, a length kept when only the width is typed.
    dlg.OnPaperButton();
    ASSERT_TRUE(dlg.IsPaperEditMode());
    EXPECT_EQ(dlg.m_pPaperButton->text(), QStringLiteral("确认"));
    EXPECT_FALSE(dlg.m_pList->isEnabled());
    EXPECT_FALSE(dlg.IsCommandAllowed(CommandId::New));
    dlg.m_pPaper->setEditText(QStringLiteral("宽 2100"));
    dlg.OnPaperButton();
    EXPECT_EQ(sink.Last(), QStringLiteral("未录入有效的纸张宽度！"));
    dlg.m_pPaper->setEditText(QStringLiteral("2100 x 300"));
    dlg.OnPaperButton();
    EXPECT_EQ(sink.Last(), QStringLiteral("纸张太小！"));
    // A refused size keeps edit mode on, so the user can correct it with the list still locked.
    EXPECT_TRUE(dlg.IsPaperEditMode());
    // A lone number is taken as the width. The length of 2970 comes from the paper in force
    // before.
    dlg.m_pPaper->setEditText(QStringLiteral("2410"));
    dlg.OnPaperButton();
    EXPECT_FALSE(dlg.IsPaperEditMode());
    EXPECT_EQ(dlg.m_pPaper->currentText(), QStringLiteral("2410 x 2970 自定义"));
    // The paper is kept in row 0 of the project, beside the fields stored under their own numbers.
    EXPECT_EQ(CSysCsTab(&db).GetValue(12, 0), QStringLiteral("2410 2970"));

    // Cancelling the paper edit shows the stored paper again.
    dlg.OnPaperButton();
    dlg.m_pPaper->setEditText(QStringLiteral("1480 x 2100"));
    dlg.OnPaperCancel();
    EXPECT_FALSE(dlg.IsPaperEditMode());
    EXPECT_EQ(dlg.m_pPaper->currentText(), QStringLiteral("2410 x 2970 自定义"));

    // Restoring the defaults asks first.
    sink.QueueAnswer(MsgAnswer::No);
    dlg.RunCommand(CommandId::RestoreDefaults);
    EXPECT_EQ(sink.Last(), QStringLiteral("真的要恢复默认值值？"));
    EXPECT_EQ(m->defaultsStored, 1);
    dlg.RunCommand(CommandId::RestoreDefaults);
    EXPECT_EQ(m->defaultsStored, 2);
    EXPECT_EQ(dlg.m_pList->ItemCount(), 2);

    // The chart goes straight to the printer.
    dlg.RunCommand(CommandId::CoordinateChart);
    EXPECT_EQ(PdfPages(), 1);
    SetKvApp(nullptr);
}

} // namespace
