/*
 * Prints and previews a small form through its view and checks what reaches the paper, mostly by
 * reading the text back from a PDF file. The fixture builds database, printer, document and view
 * in that order, then picks a page length that gives ten body rows, from which the tests work out
 * which rows belong on which page. Dialogs are answered by runners or by callbacks set before the
 * command, since a modal dialog holds up the caller. The printer, the runners and the log writer
 * are shared by the whole process, so tests put them back when done.
 */
#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/pageset/page_set.h"
#include "core/session/kv_session_source.h"
#include "forms/kv_doc_template.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/pagesetup/form_page_setup_dlg.h"
#include "grid_test_doc.h"
#include "pdf_text.h"
#include "qstring_printer.h"
#include "recording_paint_device.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "ui/print/print_info.h"
#include "ui/print/special_print.h"
#include "when_modal.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Builds one label or field of the head (tail 0) or the foot (tail 1). The position is counted
// from 800, so 10 is stored as 810. Fields with isUse 0 are left out when overprinting.
CFormHeadNote Note(int tail, int row, int position, int isUse, int isSystem, const QString& name,
                   const QString& words)
{
    CFormHeadNote n;
    n.Set(tail, row, 800 + position, isUse, isSystem, name, words);
    return n;
}

// A form of 25 rows ("R00" .. "R24") whose page holds 10 of them, printed
// to a PDF file. Head row 0 has two input fields (the first used when
// overprinting), head row 1 a used and an unused label; the foot has the
// page-number labels.
class FormPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("2024.chd")));
        CPageSet::CreatePageTables(&db);
        CPageSet::CreateFontTable(&db);
        // A printer left by an earlier test is dropped first, and the new one must exist before
        // its output file can be named.
        AppPrinter().Reset();
        ASSERT_TRUE(AppPrinter().EnsurePrinter());
        AppPrinter().Printer()->setOutputFileName(pdf());

        GridTestColumn name;
        name.width = 12;
        GridTestColumn qty;
        qty.type = QStringLiteral("NUMBER");
        qty.align = QStringLiteral("RIGHT");
        doc.SetColumns({name, qty});
        // There is no view yet, so this call only fills the document; later calls also run
        // InitView() again.
        SetRowCount(25);
        doc.SetSession(CKvSession(&db));
        doc.EditFormTemplate().nFlag = 150;
        doc.EditFormTemplate().sFna = QStringLiteral("测试打印表");
        doc.EditFormTemplate().nTopNum = 1;
        doc.EditFormTemplate().m_aTopWords.append(CFormTopWord());
        doc.EditFormTemplate().m_aTopWords.last().Set(1, 1, 1, 1, QStringLiteral("名称"));
        doc.EditFormTemplate().m_aHeadNotes = {
            Note(0, 0, 10, 1, 1, QStringLiteral("客户"), QString()),
            Note(0, 0, 60, 0, 1, QStringLiteral("经手"), QString()),
            Note(0, 1, 10, 1, 0, QStringLiteral("单位"), QStringLiteral("单位甲")),
            Note(0, 1, 60, 0, 0, QStringLiteral("备注"), QStringLiteral("备注乙")),
            Note(1, 0, 5, 1, 0, QStringLiteral("页码"), QString()),
            Note(1, 0, 40, 0, 0, QStringLiteral("页码"), QStringLiteral("#pp/#pt")),
            Note(1, 0, 70, 1, 0, QStringLiteral("套打页码"), QStringLiteral("P#pp")),
        };
        doc.SetNotes(GridTestNotes({{0, 1}, {}}, {{"值甲", "值乙"}, {}}), GridTestNotes({{}}, {{}}));
        view = std::make_unique<CForthView>(&doc);
        view->resize(700, 500);
        view->InitView();
        // This comes last because it measures with both the printer and the finished view.
        FitRowsPerPage(10);
    }
    void TearDown() override
    {
        // The runner is static and would otherwise outlive a test that stopped half way.
        CSpecialPrint::SetDialogRunner({});
        AppPrinter().Reset();
    }

    void SetRowCount(int n)
    {
        QList<QStringList> rows;
        for (int i = 0; i < n; ++i)
            rows.append({QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i)});
        doc.SetRows(rows);
        if (view)
            view->InitView();
    }

    // Sets the page length so that the printed page holds rows body rows.
    void FitRowsPerPage(int rows)
    {
        CPrintInfo info;
        CGridSurface paper;
        // An ASSERT or FAIL in this helper returns from the helper only; the caller goes on,
        // although the test is marked as failed.
        ASSERT_TRUE(view->PreparePrintJob(info, paper));
        // Tries lengths upwards in steps of 5 and keeps the first that gives exactly the wanted
        // rows, which is the shortest page tried that does. The matching length stays in the
        // view's page set.
        for (int length = 600; length < 6000; length += 5) {
            view->PageSet().PageLength = length;
            if (view->MakeGeometry(paper).RowsPerPage() == rows)
                return;
        }
        FAIL() << "no page length gives " << rows << " rows";
    }

    // Runs a print command answering the print dialog with a page range.
    bool PrintRange(int command, int from, int to)
    {
        // Tells a command that printed after asking from one that never asked; the second counts
        // as a failure, since the range would not have been applied.
        bool asked = false;
        CSpecialPrint::SetDialogRunner([&](QPrinter&, CPrintInfo& info) {
            asked = true;
            info.m_nFromPage = from;
            info.m_nToPage = to;
            return true;
        });
        const bool ran = view->RunCommand(command);
        // The runner holds references to this call's locals, so it must be gone before they are.
        CSpecialPrint::SetDialogRunner({});
        return ran && asked;
    }

    QString pdf() const { return dir.file(QStringLiteral("out.pdf")); }

    // The text of every page of the PDF written, without white space.
    QStringList PdfPages() const { return PdfPageTexts(pdf()); }

    // Members are destroyed in reverse order: the view goes before the document it points to, and
    // the database before the directory that holds its file.
    TempDir dir;
    CDaoDatabase db;
    GridTestDoc doc;
    std::unique_ptr<CForthView> view;
    CRecordingSink sink;
};

// The rows first..last as printed ("R0505R0606..."; a zero shows empty).
QString Rows(int first, int last)
{
    QString s;
    // Rows(0, 2) gives R00R011R022: row 0 adds no quantity, row 1 adds 1 and row 2 adds 2. Because
    // the rows form one string, contains() also checks their order and that nothing is printed
    // between them.
    for (int i = first; i <= last; ++i)
        s += QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')) + (i ? QString::number(i) : QString());
    return s;
}

TEST_F(FormPrintTest, PagesHoldTheirRowsAndPageNumbers)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    ASSERT_TRUE(view->RunCommand(CommandId::FilePrintDirect));
    const QStringList pages = PdfPages();
    // 25 rows at ten a page make pages of 10, 10 and 5 rows.
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString& text = pages[p];
        EXPECT_TRUE(text.contains(QStringLiteral("测试打印表"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("名称")));
        EXPECT_TRUE(text.contains(QStringLiteral("值甲")) && text.contains(QStringLiteral("值乙")));
        EXPECT_TRUE(text.contains(QStringLiteral("单位甲")) && text.contains(QStringLiteral("备注乙")));
        EXPECT_TRUE(text.contains(QStringLiteral("第%1页").arg(p + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1/3").arg(p + 1)));
        // The overprint page number is left out.
        EXPECT_FALSE(text.contains(QStringLiteral("P%1").arg(p + 1)));
    }
    EXPECT_TRUE(pages[0].contains(Rows(0, 9))) << pages[0].toStdString();
    EXPECT_TRUE(pages[2].contains(Rows(20, 24))) << pages[2].toStdString();
    // Row 19 is the last of page 2, so finding it here would mean that a row was printed twice.
    EXPECT_FALSE(pages[2].contains(QStringLiteral("R19")));
    EXPECT_TRUE(sink.Texts().isEmpty());

    // On the screen both page-number labels show nothing.
    CRecordingPaintDevice screen(2000, 2000, 96);
    {
        // The inner block ends the painter before the recorded text is read.
        QPainter painter(&screen);
        view->DrawPage(&painter, view->ScreenSurface());
    }
    const QString shown = screen.Joined(0);
    EXPECT_TRUE(shown.contains(QStringLiteral("单位甲")));
    EXPECT_FALSE(shown.contains(u'第'));
    EXPECT_FALSE(shown.contains(u'/'));
    EXPECT_FALSE(shown.contains(u'P'));
}

TEST_F(FormPrintTest, OverprintPrintsValuesAndUsedLabelsOnly)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    ASSERT_TRUE(PrintRange(CommandId::Overprint, 2, 2));
    // Overprinting is a mode of the view for the length of the job only; if it stayed on, the next
    // normal print would lose its headings.
    EXPECT_FALSE(view->IsOverprint());
    const QStringList pages = PdfPages();
    // The file holds the chosen page alone, yet it keeps its number in the whole form: page 2 has
    // rows 10 to 19 and the label P2.
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages[0];
    EXPECT_TRUE(text.contains(Rows(10, 19))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("值甲")));
    EXPECT_TRUE(text.contains(QStringLiteral("单位甲")));
    EXPECT_TRUE(text.contains(QStringLiteral("P2")));
    // What must be missing is the title, the column heading, the field, label and page count with
    // isUse 0, and also the 第N页 label, which is left out although its isUse is 1.
    for (const QString& left : {QStringLiteral("测试打印表"), QStringLiteral("名称"), QStringLiteral("值乙"),
                                QStringLiteral("备注乙"), QStringLiteral("第"), QStringLiteral("2/3")})
        EXPECT_FALSE(text.contains(left)) << left.toStdString();
}

TEST_F(FormPrintTest, SessionFieldsAreTheSessionsAtPrintTime)
{
    // Without a template the document's own session prints.
    doc.SetSession(CKvSession(&db, 2024, QStringLiteral("101"), QStringLiteral("张三"), QStringLiteral("甲公司"),
                              QStringLiteral("李四")));
    CFormSystemFields::Session values = view->SessionValues();
    EXPECT_EQ(values.unitName, QStringLiteral("甲公司"));
    EXPECT_EQ(values.supervisor, QStringLiteral("李四"));
    EXPECT_EQ(values.operatorNo, QStringLiteral("101"));
    EXPECT_EQ(values.operatorName, QStringLiteral("张三"));
    EXPECT_EQ(values.fileYear, 2024);

    // With one, its source as it is when printing: a unit, supervisor or
    // operator changed since the document opened prints as changed.
    QString supervisor = QStringLiteral("王五");
    auto source = std::make_shared<CKvSessionSource>();
    // The function captures supervisor by reference and is asked again for each SessionValues()
    // call, so changing the string below is enough to change what prints. Its unit and operator
    // differ from those of the document's session, which shows that the template's source wins.
    source->Set([&] {
        return CKvSession(&db, 2024, QStringLiteral("101"), QStringLiteral("赵六"), QStringLiteral("乙公司"),
                          supervisor);
    });
    CKvDocTemplate owner(0, {}, nullptr, 0, 0);
    owner.SetSessionSource(source);
    doc.SetDocTemplate(&owner);
    EXPECT_EQ(view->SessionValues().supervisor, QStringLiteral("王五"));
    supervisor = QStringLiteral("钱七");
    values = view->SessionValues();
    EXPECT_EQ(values.supervisor, QStringLiteral("钱七"));
    EXPECT_EQ(values.unitName, QStringLiteral("乙公司"));
    EXPECT_EQ(values.operatorName, QStringLiteral("赵六"));
    // The document belongs to the fixture and outlives owner, so it must let go of it here.
    doc.SetDocTemplate(nullptr);
}

TEST_F(FormPrintTest, OddAndEvenPagesOfTheChosenRange)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    SetRowCount(45);
    // 45 rows at ten a page give five pages, the last with rows 40 to 44.
    FitRowsPerPage(10);
    CKvCommandTable& commands = view->Commands();

    ASSERT_TRUE(view->RunCommand(CommandId::OddPages));
    EXPECT_TRUE(commands.IsChecked(CommandId::OddPages));
    EXPECT_FALSE(commands.IsChecked(CommandId::EvenPages));
    // The odd filter works on real page numbers within the range: of pages 2 to 5 it leaves 3 and
    // 5. Counting from the start of the range would give 2 and 4.
    ASSERT_TRUE(PrintRange(CommandId::FilePrint, 2, 5));
    QStringList pages = PdfPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("第3页")) && pages[0].contains(Rows(20, 29)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第5页")) && pages[1].contains(Rows(40, 44)));

    // Choosing the even pages replaces the odd choice, so pages 1 to 5 come down to 2 and 4.
    ASSERT_TRUE(view->RunCommand(CommandId::EvenPages));
    EXPECT_TRUE(commands.IsChecked(CommandId::EvenPages));
    ASSERT_TRUE(PrintRange(CommandId::FilePrint, 1, 5));
    pages = PdfPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("第2页")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第4页")));

    // The same item again goes back to every page.
    ASSERT_TRUE(view->RunCommand(CommandId::EvenPages));
    // Zero means no filter, so the same range now gives all five pages.
    EXPECT_EQ(view->OddEven(), 0);
    ASSERT_TRUE(PrintRange(CommandId::FilePrint, 1, 5));
    EXPECT_EQ(PdfPages().size(), 5);
}

TEST_F(FormPrintTest, RefusedJobAndMarginWarning)
{
    // Not one body row fits: refused, nothing written.
    view->PageSet().PageRow = 3000;
    view->RunCommand(CommandId::FilePrintDirect);
    // Each test has a fixture and directory of its own, so a file here could only come from this
    // job.
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("行距太大，或纸张太小！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);

    // A margin inside the printer's border is named and the job goes on.
    sink.Clear();
    // The row height goes back to one that fits, so the margin is the only thing left to complain
    // about.
    view->PageSet().PageRow = 25;
    view->PageSet().PageLeft = -5;
    ASSERT_TRUE(view->RunCommand(CommandId::FilePrintDirect));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("左边纸边距太小！")});
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST_F(FormPrintTest, PreviewHidesTheWindowBarsUntilItEnds)
{
    // The frame gets a second view on the same document, because the fixture's view is held by its
    // unique_ptr.
    auto* shown = new CForthView(&doc);
    CFormChildFrm frame(&doc, shown, 314);
    frame.InitialUpdate(true);
    frame.show();
    QApplication::processEvents();
    ASSERT_FALSE(frame.ToolBar()->isHidden());
    // With one bar hidden beforehand, the test can tell putting the bars back as they were from
    // simply showing both.
    frame.StatusBar()->hide();

    struct
    {
        QString dialog;
        bool toolBarHidden = false;
        bool overprint = false;
    } during;
    // Queued first, this runs inside the preview's event loop and notes the state while the dialog
    // is up; reject() then lets RunCommand() return. If no dialog came up, the class name would
    // stay empty and the check below would fail.
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            during.dialog = QString::fromLatin1(dlg->metaObject()->className());
            during.toolBarHidden = frame.ToolBar()->isHidden();
            during.overprint = shown->IsOverprint();
            dlg->reject();
        }
    });
    ASSERT_TRUE(shown->RunCommand(CommandId::OverprintPreview));
    EXPECT_EQ(during.dialog, QStringLiteral("CPagePreviewDlg"));
    EXPECT_TRUE(during.toolBarHidden);
    EXPECT_TRUE(during.overprint);
    // Afterwards the bars that were shown are shown again, the others stay hidden.
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    EXPECT_TRUE(frame.StatusBar()->isHidden());
    EXPECT_FALSE(shown->IsOverprint());
}

TEST_F(FormPrintTest, PageSetupOkSavesAndLogsCancelDoesNeither)
{
    QStringList log;
    AppServices::SetLogWriter(
        [&](int m, int op, const QString& note) { log.append(QStringLiteral("%1/%2 %3").arg(m).arg(op).arg(note)); });
    const CPageSet before = view->PageSet();
    // The runner replaces showing the dialog, and the one before it is kept to be put back at the
    // end. This one changes the left margin and then cancels, so a value that leaked out of the
    // dialog would be noticed.
    auto previous = CThirdView::SetPageSetupRunner([](CFormPageSetupDlg& dlg) {
        dlg.Edit(CFormPageSetup::Left)->setText(QStringLiteral("33"));
        dlg.reject();
        return dlg.result();
    });
    ASSERT_TRUE(view->RunCommand(CommandId::FilePageSetup));
    EXPECT_FALSE(view->PageSet() != before);
    EXPECT_TRUE(log.isEmpty());
    CPageSet stored;
    stored.Load(&db, 150, QStringLiteral("0"));
    // Empty widths show that cancelling stored nothing for form 150.
    EXPECT_TRUE(stored.Widths.isEmpty());

    CThirdView::SetPageSetupRunner([](CFormPageSetupDlg& dlg) {
        dlg.Edit(CFormPageSetup::Left)->setText(QStringLiteral("33"));
        dlg.accept();
        return dlg.result();
    });
    ASSERT_TRUE(view->RunCommand(CommandId::FilePageSetup));
    // The dialog's figure is stored times ten: 33 becomes 330.
    EXPECT_EQ(view->PageSet().PageLeft, 330);
    EXPECT_EQ(log, QStringList{QStringLiteral("0/16 设置了“测试打印表”的页面属性")});
    stored.Load(&db, 150, QStringLiteral("0"));
    EXPECT_EQ(stored.PageLeft, 330);
    // The column widths are saved along with the margins: 12 was set for the first column in
    // SetUp, and the second keeps its default.
    EXPECT_EQ(stored.Widths, (QList<qint32>{12, 10}));

    // OK without a change still saves and logs.
    CThirdView::SetPageSetupRunner([](CFormPageSetupDlg& dlg) {
        dlg.accept();
        return dlg.result();
    });
    ASSERT_TRUE(view->RunCommand(CommandId::FilePageSetup));
    // One entry comes from the OK before and one from this; the cancelled dialog added none.
    EXPECT_EQ(log.size(), 2);
    CThirdView::SetPageSetupRunner(previous);
    // The writer refers to the local log, so it must not stay behind after the test.
    AppServices::SetLogWriter({});
}

} // namespace

TEST_F(FormPrintTest, PreviewDrawsEachPageWhenItIsShownAndPrintsThemAll)
{
    struct
    {
        int pages = 0;
        QStringList texts;
        QList<int> drawn;
        bool firstHasContent = false;
    } seen;
    // Set up before the command, this runs once the preview is up. It goes from page 1 to 3 and
    // back to 2, and prints from there.
    WhenModal<CPagePreviewDlg>([&](CPagePreviewDlg* dlg) {
        seen.pages = dlg->PageCount();
        // Only the first page is drawn when the preview comes up.
        seen.drawn.append(dlg->DrawnPages());
        seen.texts.append(dlg->PageText());
        seen.firstHasContent = !dlg->Picture().isNull();
        EXPECT_FALSE(dlg->PreviousButton()->isEnabled());
        dlg->NextButton()->click();
        dlg->NextButton()->click();
        seen.drawn.append(dlg->DrawnPages());
        seen.texts.append(dlg->PageText());
        EXPECT_FALSE(dlg->NextButton()->isEnabled());
        dlg->PreviousButton()->click();
        seen.texts.append(dlg->PageText());
        dlg->PrintButton()->click();
        dlg->reject();
    });
    ASSERT_TRUE(view->RunCommand(CommandId::FilePrintPreview));
    EXPECT_EQ(seen.pages, 3);
    // One page is drawn at the start and three after two steps forward, so a page is drawn when it
    // is reached and not ahead of time.
    EXPECT_EQ(seen.drawn, (QList<int>{1, 3}));
    EXPECT_TRUE(seen.firstHasContent);
    EXPECT_EQ(seen.texts, (QStringList{QStringLiteral("第 1 页 / 共 3 页"), QStringLiteral("第 3 页 / 共 3 页"),
                                       QStringLiteral("第 2 页 / 共 3 页")}));
    // The skip comes only here, so the preview itself is checked even where the tool is missing.
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    // Page 2 was showing when Print was pressed, but the job still holds the whole form.
    EXPECT_EQ(PdfPages().size(), 3);
}
