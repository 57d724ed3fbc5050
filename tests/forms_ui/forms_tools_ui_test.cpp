/*
 * Drives the find and replace dialog, the page set-up dialog and the text export wizard without
 * showing them: tests fill the widgets, call accept, reject or a page method directly, then check
 * what was stored. Settings outlive a dialog through the database the fixture makes for each test,
 * so a result is often read back through a second object on that database. Messages the dialogs
 * raise land in the fixture's recording sink, which is not passed to them. Page set-up also takes
 * a callback in place of a modal loop and reports to a log writer that is global.
 */
#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"
#include "forms/form_find_history.h"
#include "forms/kv_doc.h"
#include "forms_ui/export/save_as_text_sheet.h"
#include "forms_ui/find/form_find_dlg.h"
#include "forms_ui/pagesetup/form_page_setup_dlg.h"
#include "hand_laid_doc.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "test_year_file.h"
#include "ui/edit/mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FormsToolsUiTest : public ::testing::Test
{
protected:
    // The tables are created here because the histories, page records and export choices used
    // below go through this database; the page tables are added by the test that needs them.
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("2026.chd")));
        TestYearFile::CreateFrameworkTables(&db);
    }

    // Declared before db so that it is destroyed after it: the database object goes first, then
    // the folder holding its file.
    TempDir dir;
    CDaoDatabase db;
    CRecordingSink sink;
};

// A page set-up dialog whose font and colour choosers answer at once.
class ScriptedPageSetupDlg : public CFormPageSetupDlg
{
public:
    using CFormPageSetupDlg::CFormPageSetupDlg;
    // Results travel through the reference parameters and true stands for OK, so ModifyRegion can
    // run to its end with no window waiting for a user.
    bool ChooseFont(LogFont& font, ColorRef& color) override
    {
        font.lfFaceName = QStringLiteral("黑体");
        color = KvRgb(255, 0, 0);
        return true;
    }
    bool ChooseColor(ColorRef& color) override
    {
        color = KvRgb(1, 2, 3);
        return true;
    }
};

} // namespace

TEST_F(FormsToolsUiTest, FindDialogModesAndHistories)
{
    // Shares db with the dialogs below, so what it stores is their starting state and what they
    // store can be read back through it.
    CFormFindHistory h(&db);
    h.Add(CFormFindHistory::kFindGroup, QStringLiteral("螺丝"));
    h.StoreWholeMatch(true);
    {
        // Find mode with an empty cell: the newest history text is offered.
        CFormFindDlg dlg(&db, CFormFindDlg::FindMode, QString());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("查找"));
        // isHidden works here although the dialog is not shown: for a child widget it tells
        // whether it was hidden explicitly, while isVisible would be false in both modes.
        EXPECT_TRUE(dlg.ReplaceCombo()->isHidden());
        EXPECT_EQ(dlg.FindCombo()->currentText(), QStringLiteral("螺丝"));
        EXPECT_TRUE(dlg.WholeMatchBox()->isChecked());
        dlg.FindCombo()->setEditText(QStringLiteral("螺丝"));
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.FindText(), QStringLiteral("螺丝"));
        EXPECT_TRUE(dlg.WholeMatch());
        // Accepting a text the history already holds must not add a second entry.
        EXPECT_EQ(h.Load(CFormFindHistory::kFindGroup).size(), 1);
    }
    {
        // Replace mode: both combos start with the cell's text.
        CFormFindDlg dlg(&db, CFormFindDlg::ReplaceMode, QStringLiteral("Abc"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("替换"));
        EXPECT_FALSE(dlg.ReplaceCombo()->isHidden());
        EXPECT_EQ(dlg.FindCombo()->currentText(), QStringLiteral("Abc"));
        EXPECT_EQ(dlg.ReplaceCombo()->currentText(), QStringLiteral("Abc"));
        dlg.ReplaceCombo()->setEditText(QStringLiteral("xyz"));
        dlg.WholeMatchBox()->setChecked(false);
        dlg.accept();
        EXPECT_EQ(dlg.FindText(), QStringLiteral("Abc"));
        EXPECT_EQ(dlg.ReplaceText(), QStringLiteral("xyz"));
        EXPECT_FALSE(h.WholeMatch());
        // Replace mode keeps its find and replacement texts in two groups of their own; the find
        // group checked last still holds just the text added at the start.
        EXPECT_EQ(h.Load(CFormFindHistory::kReplaceFindGroup), QStringList{QStringLiteral("Abc")});
        EXPECT_EQ(h.Load(CFormFindHistory::kReplaceWithGroup), QStringList{QStringLiteral("xyz")});
        EXPECT_EQ(h.Load(CFormFindHistory::kFindGroup), QStringList{QStringLiteral("螺丝")});
    }
    {
        // An empty find text keeps the dialog open, silently.
        CFormFindDlg dlg(&db, CFormFindDlg::ReplaceMode, QString());
        dlg.FindCombo()->setEditText(QString());
        EXPECT_FALSE(dlg.CheckInput());
        EXPECT_TRUE(sink.Messages().isEmpty());
    }
}

TEST_F(FormsToolsUiTest, PageSetupDialogOkSavesAndLogsCancelDoesNeither)
{
    CPageSet::CreatePageTables(&db);
    CPageSet::CreateFontTable(&db);
    QStringList log;
    // The writer captures the local log by reference, so it must be taken out again before the
    // test ends. The checks are EXPECT, not ASSERT, so a failed one does not skip that last line.
    AppServices::SetLogWriter(
        [&](int m, int op, const QString& note) { log.append(QStringLiteral("%1/%2 %3").arg(m).arg(op).arg(note)); });
    CPageSet set;
    set.FieldMode = QStringLiteral("0");
    // Wider than long, so this is a landscape sheet. Stored lengths are ten times the displayed
    // ones: 2970 shows as 297.0.
    set.PageWidth = 2970;
    set.PageLength = 2100;
    set.PageCopies = 0;

    // Cancel after changes: neither the record nor the file nor the log.
    const CPageSet before = set;
    // The callback plays the user and its return value decides the outcome; a rejected result
    // makes the call return false and leaves the caller's record alone.
    EXPECT_FALSE(RunFormPageSetup(set, &db, 150, QStringLiteral("库存表"), true, nullptr,
                                  [](CFormPageSetupDlg& dlg) {
                                      dlg.Edit(CFormPageSetup::Left)->setText(QStringLiteral("33"));
                                      dlg.LandscapeButton()->setChecked(false);
                                      dlg.PortraitButton()->setChecked(true);
                                      dlg.reject();
                                      return dlg.result();
                                  }));
    EXPECT_TRUE(set == before);
    EXPECT_TRUE(log.isEmpty());

    // OK: a landscape sheet shows in portrait and returns landscape.
    EXPECT_TRUE(RunFormPageSetup(set, &db, 150, QStringLiteral("库存表"), true, nullptr,
                                 [](CFormPageSetupDlg& dlg) {
                                     // The two lengths are swapped for display, 210.0 by 297.0,
                                     // and the orientation is carried by the radio button alone.
                                     // Accepting swaps them back, and the left margin typed as 33
                                     // is stored as 330.
                                     EXPECT_EQ(dlg.Edit(CFormPageSetup::Width)->text(), QStringLiteral("210.0"));
                                     EXPECT_EQ(dlg.Edit(CFormPageSetup::Length)->text(), QStringLiteral("297.0"));
                                     EXPECT_TRUE(dlg.LandscapeButton()->isChecked());
                                     dlg.Edit(CFormPageSetup::Left)->setText(QStringLiteral("33"));
                                     dlg.accept();
                                     return dlg.result();
                                 }));
    EXPECT_EQ(set.PageWidth, 2970);
    EXPECT_EQ(set.PageLength, 2100);
    EXPECT_EQ(set.PageLeft, 330);
    EXPECT_EQ(log, QStringList{QStringLiteral("0/16 设置了“库存表”的页面属性")});
    // A fresh record loaded with the same number and mode shows that OK wrote to the database and
    // not just to the object in memory.
    CPageSet read;
    read.Load(&db, 150, QStringLiteral("0"));
    EXPECT_EQ(read.PageLeft, 330);
    EXPECT_EQ(read.PageWidth, 2970);
    AppServices::SetLogWriter({});
}

TEST_F(FormsToolsUiTest, PageSetupDialogRefusesBadInputAndEditsRegions)
{
    CPageSet set;
    ScriptedPageSetupDlg dlg(&set, 150);
    // 60 less the margins 6 and 5 leaves 49, which is still refused, so a remainder above zero is
    // not enough to pass.
    dlg.Edit(CFormPageSetup::Width)->setText(QStringLiteral("60"));
    dlg.Edit(CFormPageSetup::Left)->setText(QStringLiteral("6"));
    dlg.Edit(CFormPageSetup::Right)->setText(QStringLiteral("5"));
    EXPECT_FALSE(dlg.CheckInput());
    EXPECT_EQ(sink.Last(),
              QStringLiteral("所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);

    // ModifyRegion works on the current item, so the row must be chosen first. Row 2 is the text
    // region; its font and colour go into set at once, without accept, and the row is still
    // current afterwards.
    dlg.RegionList()->setCurrentItem(dlg.RegionList()->topLevelItem(2));
    dlg.ModifyRegion();
    EXPECT_EQ(set.Fonts[CPageSet::FontText].lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(set.TextColor, KvRgb(255, 0, 0));
    EXPECT_EQ(dlg.RegionList()->topLevelItem(2)->text(6), QStringLiteral("红色"));
    EXPECT_EQ(dlg.RegionList()->currentItem(), dlg.RegionList()->topLevelItem(2));
    dlg.ChooseLineColor(true);
    EXPECT_EQ(set.OutBox, KvRgb(1, 2, 3));
}

TEST_F(FormsToolsUiTest, TextExportWizardPages)
{
    HandLaidDoc doc;
    doc.SetSession(CKvSession(&db));
    doc.SetIdentity(0, 150, CFormEntry(), false);
    doc.EditFormTemplate().sFna = QStringLiteral("库存表");
    for (int i = 0; i < 3; ++i) {
        CFormColumn c;
        c.Set(100 + i, 1010, 0, 2, QString());
        c.SetSpec(QStringLiteral("栏%1").arg(i), i ? QStringLiteral("NUMBER") : QStringLiteral("STRING"),
                  QString(), 0, QString(), 0, 0);
        doc.EditFormTemplate().m_aColumns.append(c);
    }
    doc.ShowColumns({QStringLiteral("STRING"), QStringLiteral("NUMBER"), QStringLiteral("NUMBER")});
    // Stored through a temporary exporter; the wizard's first page must start with these columns
    // ticked.
    CFormTextExport(&doc).StoreChoice({0, 2});

    {
        // Without rows Next is not offered even with columns chosen.
        CSaveAsTextSheet sheet(&doc);
        // A shown wizard would call initializePage when entering a page. Here the test does it,
        // and in page order, since later pages build on the columns chosen on the first.
        sheet.Page1()->initializePage();
        EXPECT_EQ(sheet.Page1()->Chosen(), (QList<int>{0, 2}));
        EXPECT_FALSE(sheet.Page1()->isComplete());
    }
    doc.AppendRows(1);
    doc.SetCellText(0, 0, QStringLiteral("a"));
    doc.SetCellText(0, 1, QStringLiteral("1"));
    CSaveAsTextSheet sheet(&doc);
    sheet.Page1()->initializePage();
    EXPECT_TRUE(sheet.Page1()->isComplete());
    // With columns 0 and 2 both unticked nothing is chosen, so Next is withheld although there is
    // a row now.
    sheet.Page1()->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    sheet.Page1()->List()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(sheet.Page1()->isComplete());
    sheet.Page1()->List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    sheet.Page1()->List()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    sheet.Page2()->initializePage();
    // Columns 1 and 2 are exported; the number cell in column 2 was not given a text and comes out
    // as 0.
    EXPECT_EQ(sheet.Page2()->Preview()->toPlainText(), QStringLiteral("1\t0\n"));

    sheet.Page3()->initializePage();
    EXPECT_TRUE(sheet.Page3()->FileEdit()->text().endsWith(QStringLiteral("库存表.TXT")));
    // The proposed name comes from the template's name; it is replaced so that the export writes
    // inside the temporary folder.
    sheet.Page3()->FileEdit()->setText(dir.file(QStringLiteral("out.txt")));
    // validatePage is the step that saves: the message and the new stored choice, {1, 2} in place
    // of {0, 2}, are checked right after it.
    EXPECT_TRUE(sheet.Page3()->validatePage());
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("保存完毕！")});
    EXPECT_EQ(CFormTextExport(&doc).LoadChoice(), (QList<int>{1, 2}));
}
