/*
 * Drives the classified and the chronological stock tables through the main window, from the
 * template list and the query dialog to the cells, the printout and the painted screen. The tests
 * start on the inventory tab, register a handler for the modal query with WhenModal, and then call
 * OpenEntry, during which the handler fills in and confirms the dialog. The handler has to be in
 * place first, because the test itself does not go on until the dialog is done. The finished
 * document is then looked up by its template id. Column layouts and query conditions outlive a
 * document, so some tests reopen a table or plant stored settings beforehand.
 */
#include "ledger_ui_fixture.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "forms/form_top_word.h"
#include "forms_ui/designer/column_list_ctrl.h"
#include "forms_ui/designer/kv_public_page2.h"
#include "forms_ui/designer/kv_public_sheet.h"
#include "forms_ui/form_ui_host.h"
#include "inventory/bills/ch_report_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills_ui/ch_report_query_dlg.h"
#include "recording_paint_device.h"
#include "screen_shot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The fields are found by object name, which here is a number written as text. An unknown name
// gives null, and the callers use the result at once, so the id must exist in the dialog.
QLineEdit* Edit(QDialog* dlg, const char* id)
{
    return dlg->findChild<QLineEdit*>(QString::fromLatin1(id));
}

// click() runs the button's handler before it returns, so a caller can check straight afterwards
// whether the dialog closed or stayed.
void Click(QDialog* dlg, const char* name)
{
    dlg->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

} // namespace

TEST_F(LedgerUiTest, ClassifiedTableOpensFromTheTemplateBoxThroughItsQuery)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    CRecordingSink sink;
    // Proves that the handler ran; without it the expectations inside the handler could be passed
    // over unnoticed.
    bool asked = false;
    WhenModal<CChReportQueryDlg>([&](CChReportQueryDlg* dlg) {
        asked = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("打开分类报表"));
        // A first opening: sales, the whole year, remove-empty, lower level.
        EXPECT_EQ(dlg->TypeList()->currentText(), QStringLiteral("销货业务"));
        // A date is spread over three fields for year, month and day; joined in that order they
        // read as yyyymmdd.
        EXPECT_EQ(Edit(dlg, "1076")->text() + Edit(dlg, "1077")->text() + Edit(dlg, "1078")->text(),
                  QStringLiteral("20050101"));
        EXPECT_EQ(Edit(dlg, "1080")->text() + Edit(dlg, "1081")->text(), QStringLiteral("1231"));
        EXPECT_TRUE(dlg->findChild<QCheckBox*>(QStringLiteral("1088"))->isChecked());
        EXPECT_TRUE(dlg->findChild<QRadioButton*>(QStringLiteral("1090"))->isChecked());
        EXPECT_EQ(dlg->WarehouseList()->itemText(0), QStringLiteral("全部"));
        EXPECT_TRUE(dlg->PartyEdit()->isEnabled());
        // The party is closed for moves and for all types.
        for (int position : {5, 6, 0}) {
            // The loop ends on position 0, so the table further down is opened for all types and
            // not for the sales offered at first.
            dlg->TypeList()->setCurrentIndex(position);
            EXPECT_FALSE(dlg->PartyEdit()->isEnabled()) << position;
        }
        // 30 February is refused and the dialog stays.
        Edit(dlg, "1077")->setText(QStringLiteral("02"));
        Edit(dlg, "1078")->setText(QStringLiteral("30"));
        Click(dlg, "ok");
        EXPECT_EQ(sink.Last(), QStringLiteral("起始日份不合理！"));
        EXPECT_TRUE(dlg->isVisible());
        // The valid date has to be back before the next OK, or that one would be refused too and
        // the dialog would never close.
        Edit(dlg, "1077")->setText(QStringLiteral("01"));
        Edit(dlg, "1078")->setText(QStringLiteral("01"));
        // Switches from the lower-level mode, checked on opening, to the goods mode that the rows
        // below depend on.
        dlg->findChild<QRadioButton*>(QStringLiteral("1089"))->setChecked(true);
        Click(dlg, "ok");
    });
    OpenEntry(list, QStringLiteral("分类报表"));
    ASSERT_TRUE(asked);
    const QList<CKvDoc*> docs = Documents(TEMPLATE_CLASSIFIED_TABLE);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    // Goods mode without empty rows; the names stand in the extra cells
    // while the name column is hidden, and the code column is headed "存货".
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(Cell(doc, 0, CChReportDoc::Code), QStringLiteral("1-1"));
    // ShownCount() is the first position after the shown columns, so this reads the extra cell
    // where the hidden name is kept.
    EXPECT_EQ(doc->Rows().row(0).value(doc->Columns().ShownCount()), QStringLiteral("螺钉"));
    // The four amounts belong together: 150 at the start, plus 80 in, less 45 out, leaves 185.
    EXPECT_EQ(Cell(doc, 0, 12), QStringLiteral("150"));
    EXPECT_EQ(Cell(doc, 0, 15), QStringLiteral("80"));
    EXPECT_EQ(Cell(doc, 0, 18), QStringLiteral("45"));
    EXPECT_EQ(Cell(doc, 0, 24), QStringLiteral("185"));
    bool headed = false;
    // The heading counts only if its block begins at column 1, so the same word over another
    // column would not do.
    for (const CFormTopWord& w : doc->FormTemplate().m_aTopWords)
        headed = headed || (w.sWords == QStringLiteral("存货") && w.nCol1 == 1);
    EXPECT_TRUE(headed);
    // The totals sum the amount columns.
    const QStringList totals = doc->GetTotals(0, doc->GetRowCount());
    // Totals are listed by shown position, not by column id, hence the conversion. Column 15 adds
    // 80 from the first row and 120 from the second to 200.
    EXPECT_EQ(totals.value(doc->GetShownColumnIndex(12)).toDouble(), 150);
    EXPECT_EQ(totals.value(doc->GetShownColumnIndex(15)).toDouble(), 200);

    // The table's maker is the operator who opened it.
    const CKvEnv& env = KvApp()->GetEnv();
    const QString preparer = COperator::DisplayName(env.GetOperatorName(), env.GetOperatorNo());
    ASSERT_FALSE(env.GetOperatorName().isEmpty());
    // The field starts out holding a default text. The call must replace it with the operator's
    // name, and the printout below must not contain the default either.
    QString words = QStringLiteral("系统生成");
    ASSERT_TRUE(dynamic_cast<CChReportDoc*>(doc)->FormatNoteField(QStringLiteral("操作员(制表)"), words));
    EXPECT_EQ(words, preparer);

    const QStringList pages = PrintToPdf(doc);
    // PrintToPdf() returns nothing where there is no printer or no pdftotext, so the printed text
    // is checked only where it can be had.
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("余额及发生额表")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("螺钉")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("2005年01月01日")));
        // Either form of colon and any space after it are accepted. The name is escaped because it
        // could hold characters with a meaning in a pattern.
        EXPECT_TRUE(pages.first().contains(
            QRegularExpression(QStringLiteral("制表[：:]\\s*") + QRegularExpression::escape(preparer))))
            << pages.first().toStdString();
        EXPECT_FALSE(pages.first().contains(QStringLiteral("系统生成")));
    }
}

TEST_F(LedgerUiTest, ClassifiedTableOpensLastYearsRememberedDatesOnTheOpenYearsDays)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    // What the table remembered from the year before the open one (2005).
    const QStringList remembered{"-1", "", "1", "", "20041101", "20041231", "0", "1"};
    // The conditions are planted before the table is opened, since the dialog takes its first
    // values from them.
    CSysCsTab().ReplaceNamedList(SysCsGroup::QueryStrings, TEMPLATE_CLASSIFIED_TABLE, 0, remembered,
                                 AppServices::SettingsDatabase());
    CRecordingSink sink;
    bool asked = false;
    WhenModal<CChReportQueryDlg>([&](CChReportQueryDlg* dlg) {
        asked = true;
        // Month and day are kept and the year alone moves to the open one: 20041101 becomes
        // 20051101.
        EXPECT_EQ(Edit(dlg, "1076")->text() + Edit(dlg, "1077")->text() + Edit(dlg, "1078")->text(),
                  QStringLiteral("20051101"));
        EXPECT_EQ(Edit(dlg, "1079")->text() + Edit(dlg, "1080")->text() + Edit(dlg, "1081")->text(),
                  QStringLiteral("20051231"));
        // The remembered type "-1" stands for the first entry of the list.
        EXPECT_EQ(dlg->TypeList()->currentIndex(), 0);
        Click(dlg, "ok");
        EXPECT_FALSE(dlg->isVisible()) << sink.Last().toStdString();
    });
    OpenEntry(list, QStringLiteral("分类报表"));
    ASSERT_TRUE(asked);
    // The dates are moved silently; a message here would mean that the remembered year had been
    // refused.
    EXPECT_EQ(sink.Texts(), QStringList());
    const QList<CKvDoc*> docs = Documents(TEMPLATE_CLASSIFIED_TABLE);
    ASSERT_EQ(docs.size(), 1);
    // Only the dates moved.
    QStringList expected = remembered;
    expected[4] = QStringLiteral("20051101");
    expected[5] = QStringLiteral("20051231");
    // OK was clicked without typing, so the template now holds what the dialog offered. Strings 4
    // and 5 are the start and end dates; the other six must come through untouched.
    EXPECT_EQ(docs.first()->GetDocTemplate()->m_aQueryStrings, expected);
}

TEST_F(LedgerUiTest, ClassifiedTablePrintsItsStartDateApartFromTo)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    WhenModal<CChReportQueryDlg>([&](CChReportQueryDlg* dlg) { Click(dlg, "ok"); });
    OpenEntry(list, QStringLiteral("分类报表"));
    const QList<CKvDoc*> docs = Documents(TEMPLATE_CLASSIFIED_TABLE);
    ASSERT_EQ(docs.size(), 1);
    // This test is about the printed page alone, so without a PDF it is skipped instead of passing
    // with nothing checked.
    if (PrintToPdf(docs.first()).isEmpty())
        GTEST_SKIP() << "no printer or no pdftotext";
    const QString pdf = m_dir.file(QStringLiteral("out.pdf"));
    // With KV_TEST_SHOTS set to a folder, the PDF is kept there for a look by eye. QFile::copy
    // does not overwrite, so a file of that name already in the folder stays as it is.
    const QString shots = qEnvironmentVariable("KV_TEST_SHOTS");
    if (!shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("classified_table.pdf")));
    const QList<QList<PdfWord>> pages = PdfPageWords(pdf);
    ASSERT_FALSE(pages.isEmpty());
    // The words as pdftotext reads them: "至" stands alone, right of the
    // start date's end.
    QRectF start, to;
    QString toWord;
    // If the date and "至" were printed too close, pdftotext would join them into one word. That
    // word would match both conditions, start and to would get the same box, and toWord would hold
    // the date as well, so the last two checks would fail.
    for (const PdfWord& w : pages.first()) {
        if (w.text.startsWith(QStringLiteral("2005年01月01日")))
            start = w.box;
        if (w.text.contains(QStringLiteral("至"))) {
            to = w.box;
            toWord = w.text;
        }
    }
    // A rectangle that was never assigned is null, which tells a word that was not found from one
    // in the wrong place.
    ASSERT_FALSE(start.isNull());
    ASSERT_FALSE(to.isNull());
    EXPECT_EQ(toWord, QStringLiteral("至"));
    EXPECT_LT(start.right(), to.left());
}

TEST_F(LedgerUiTest, ChronologicalTableListsMonthsWithTheRunningBalance)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    WhenModal<CChReportQueryDlg>([&](CChReportQueryDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("打开序时报表"));
        // Both tables share one dialog class; here the two radio buttons choose between days and
        // months instead of the goods and lower-level modes.
        EXPECT_EQ(dlg->findChild<QRadioButton*>(QStringLiteral("1089"))->text(), QStringLiteral("逐日"));
        EXPECT_EQ(dlg->findChild<QRadioButton*>(QStringLiteral("1090"))->text(), QStringLiteral("逐月"));
        // Limits the table to goods class 1, which the note field and the stored conditions show
        // again below.
        Edit(dlg, "1091")->setText(QStringLiteral("1"));
        dlg->TypeList()->setCurrentIndex(0);
        Click(dlg, "ok");
    });
    OpenEntry(list, QStringLiteral("序时报表"));
    const QList<CKvDoc*> docs = Documents(TEMPLATE_DATED_TABLE);
    ASSERT_EQ(docs.size(), 1);
    CKvDoc* doc = docs.first();
    ASSERT_EQ(doc->GetRowCount(), 2);
    // The opening balance has a row of its own before the months. Its 150 is carried into month
    // 03, which closes at 185.
    EXPECT_EQ(Cell(doc, 0, CChReportDoc::Code), QStringLiteral("期初"));
    EXPECT_EQ(Cell(doc, 0, 24), QStringLiteral("150"));
    EXPECT_EQ(Cell(doc, 1, CChReportDoc::Code), QStringLiteral("03"));
    EXPECT_EQ(Cell(doc, 1, 24), QStringLiteral("185"));
    QString words = QStringLiteral("货物类别");
    auto* report = dynamic_cast<CChReportDoc*>(doc);
    ASSERT_NE(report, nullptr);
    // The variable goes in as the name of the field and comes back holding the field's text, here
    // the class code with its name.
    ASSERT_TRUE(report->FormatNoteField(words, words));
    EXPECT_EQ(words, QStringLiteral("(1)五金"));
    // The chosen conditions are what the next opening offers.
    EXPECT_EQ(doc->GetDocTemplate()->m_aQueryStrings.value(0), QStringLiteral("-1"));
    // The stored strings hold what was chosen in the dialog: "-1" for the first type in the list
    // and "1" for the class typed in.
    EXPECT_EQ(doc->GetDocTemplate()->m_aQueryStrings.value(2), QStringLiteral("1"));
    const QStringList pages = PrintToPdf(doc);
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("期初")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("五金")));
    }
}

TEST_F(LedgerUiTest, ClassifiedTableShowsATaxRateBelowOneWithItsDecimals)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    // One rate below one and one whole rate, so that both ways of writing show up in the same
    // column: 0.13 keeps its decimals and 13 gains none.
    Db()->Execute(QStringLiteral("Update CH Set TaxRate = 0.13 Where KNO = '1-1'"));
    Db()->Execute(QStringLiteral("Update CH Set TaxRate = 13 Where KNO = '2'"));
    // Gives null unless exactly one such table is open, so the earlier one must be closed and
    // destroyed before this is called again.
    const auto open = [&] {
        WhenModal<CChReportQueryDlg>([](CChReportQueryDlg* dlg) {
            dlg->TypeList()->setCurrentIndex(0);
            dlg->findChild<QRadioButton*>(QStringLiteral("1089"))->setChecked(true);
            Click(dlg, "ok");
        });
        OpenEntry(list, QStringLiteral("分类报表"));
        const QList<CKvDoc*> docs = Documents(TEMPLATE_CLASSIFIED_TABLE);
        return docs.size() == 1 ? docs.first() : nullptr;
    };
    // The first opening stores the layout; the user then shows the tax rate
    // column, which the layout stores with no decimals.
    CKvDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    doc->OnCloseDocument();
    // Objects handed to deleteLater() go away only when their deferred-delete events are handled.
    // No event loop runs here, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The bare id finds the column while it is still hidden, and adding 100 marks it as shown.
    // This has to happen between the two openings, because the second one reads the stored layout.
    Db()->Execute(QStringLiteral("Update KvFormFormula Set nType = nType + 100 Where nFlag = ? And nType = ?"),
                  {TEMPLATE_CLASSIFIED_TABLE, CChReportDoc::TaxRate});
    doc = open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(Cell(doc, 0, CChReportDoc::Code), QStringLiteral("1-1"));
    EXPECT_EQ(Cell(doc, 0, CChReportDoc::TaxRate), QStringLiteral("0.13"));
    EXPECT_EQ(Cell(doc, 1, CChReportDoc::TaxRate), QStringLiteral("13"));
    // As the window draws them, wide enough for its columns to take their
    // share of the room.
    m_frame->resize(1400, 900);
    dynamic_cast<CFormChildFrm*>(doc->Frames().first())->showMaximized();
    CForthView* view = ViewOf(doc);
    const int rate = doc->GetShownColumnIndex(CChReportDoc::TaxRate);
    // Painting into a recorder keeps the drawn texts with their places, so a cell's text can be
    // asked for by its rectangle.
    CRecordingPaintDevice device(3000, 3000, 96);
    {
        // The inner block ends the painter before the recorded page is read.
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    // The view's geometry goes by shown position, so the rectangles use the converted index and
    // not the column id.
    const CRecordingPaintDevice::Page& page = device.PageAt(device.PageCount() - 1);
    EXPECT_EQ(page.TextsIn(view->Geometry().CellRect(0, rate, FormArea::kText)), QStringList{"0.13"});
    EXPECT_EQ(page.TextsIn(view->Geometry().CellRect(1, rate, FormArea::kText)), QStringList{"13"});
}

// Showing a hidden column through 文件 › 文档属性 › 栏属性 gives it a heading
// block of its own: no warning, and every heading stands over its own
// figures when the table opens again.
TEST_F(LedgerUiTest, AColumnShownGetsItsOwnHeadingAndTheOthersStayOverTheirFigures)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    const auto open = [&] {
        WhenModal<CChReportQueryDlg>([](CChReportQueryDlg* dlg) { Click(dlg, "ok"); });
        OpenEntry(list, QStringLiteral("分类报表"));
        const QList<CKvDoc*> docs = Documents(TEMPLATE_CLASSIFIED_TABLE);
        return docs.size() == 1 ? docs.first() : nullptr;
    };
    CKvDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    // The column must start out hidden, or ticking it in the properties sheet would prove nothing.
    ASSERT_LT(doc->GetShownColumnIndex(CChReportDoc::TaxRate), 0);
    // The main window's form services, as the program installs them.
    CFormUiHost host(m_frame.get());
    // The properties command below needs these services in place to bring up its sheet.
    host.Install();
    CRecordingSink sink;
    WhenModal<CKvPublicSheet>([](CKvPublicSheet* sheet) {
        // The row is found by the name in list column 1, so the test does not depend on the order
        // of the columns. Accepting the sheet applies the tick.
        CColumnListCtrl* columns = sheet->Page2()->List();
        for (int row = 0; row < columns->ItemCount(); ++row)
            if (columns->ItemText(row, 1) == QStringLiteral("税率"))
                columns->SetCheck(row, true);
        sheet->accept();
    });
    ASSERT_TRUE(ViewOf(doc)->RunCommand(CommandId::Properties));
    EXPECT_EQ(sink.Texts(), QStringList());
    doc->OnCloseDocument();
    // The old document must be gone before open() runs again, which also makes the new one start
    // from the stored layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    doc = open();
    ASSERT_NE(doc, nullptr);
    const CFormTemplate& t = doc->FormTemplate();
    ASSERT_GE(doc->GetShownColumnIndex(CChReportDoc::TaxRate), 0);
    // The heading's lowest row names each shown column (the code's block,
    // over code and name, names the items).
    QStringList headings, names;
    for (const CFormColumn& c : t.m_aColumns) {
        if (!c.IsShown() || c.Id() == CChReportDoc::Code)
            continue;
        // Shown positions count from 0 and the heading blocks from 1, hence the added one.
        const int shown = doc->GetShownColumnIndex(c.Id()) + 1;
        names << c.Name();
        QString over;
        // A block covers the column if its column range holds it and its row range reaches the
        // lowest heading row, nTopNum. The words of such blocks are joined, so a column with no
        // block gives an empty text and one under two blocks gives both texts; neither would equal
        // its name.
        for (const CFormTopWord& w : t.m_aTopWords)
            if (w.nCol1 <= shown && shown <= w.nCol2 && w.nRow1 <= t.nTopNum && t.nTopNum <= w.nRow2)
                over += w.sWords;
        headings << over;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("税率")));
    EXPECT_EQ(headings, names);
    m_frame->resize(1400, 900);
    dynamic_cast<CFormChildFrm*>(doc->Frames().first())->showMaximized();
    KvScreenShot("classified_table_tax_rate_shown");
}
