#include "../editor/editor_fixture.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "recording_paint_device.h"
#include "report/editor_ui/bb_audit_dlg.h"
#include "report/editor_ui/bb_calc_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_print_job.h"
#include "report/editor_ui/kvar_view.h"
#include "report/editor_ui/kvar_window_maker.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_cell_text.h"
#include "scoped_user_settings.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A key as the user presses it in a pane.
void Key(QWidget* w, int key)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(w, &override);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A sub-table of a report file in the report window of the main window,
// printing to a PDF in the test's folder.
class ReportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.AddDataType(std::make_unique<CBbDataType>());
        SetKvApp(&app);
        main = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(main->Create());
        main->resize(1000, 700);
        main->show();
        CKvarData sheet = GridSheet(30, 6);
        sheet.sNa = QStringLiteral("利润表");
        sheet.sizePaper = {2100, 2970};
        sheet.rectBound = {200, 200, 200, 200};
        sheet.rectStatic = {0, 0, 0, 0};
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 6; ++c)
                sheet.arText[sheet.CellIndex(c, r)] =
                    Cell({QString(), QStringLiteral("%1").arg(r * 10 + c), QStringLiteral("get(A1)>=0"), QString()});
        auto doc = std::make_unique<CKvarDoc>();
        doc->data = std::move(sheet);
        doc->bDatabaseFormat = false;
        doc->bSubTable = true;
        doc->sFilePath = QStringLiteral("/r/利润表.JVQ");
        doc->sSubFilePath = QStringLiteral("/r/利润表/1.BSJ");
        doc->nEditState = 3;
        ASSERT_NE(maker.OpenWindow(std::move(doc), true), nullptr);
        frame = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        AppPrinter().Reset();
        ASSERT_TRUE(AppPrinter().EnsurePrinter());
        AppPrinter().Printer()->setOutputFileName(pdf());
        previousDialog = CSpecialPrint::SetDialogRunner([](QPrinter&, CPrintInfo&) { return true; });
        QApplication::processEvents();
    }
    void TearDown() override
    {
        CSpecialPrint::SetDialogRunner(previousDialog);
        main.reset();
        AppPrinter().Reset();
        SetKvApp(nullptr);
    }
    // Chooses a command from the main window's menu.
    bool Choose(const QString& menu, int id) const
    {
        for (QAction* m : main->menuBar()->actions())
            if (m->menu() && m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->data().toInt() == id && a->isEnabled()) {
                        a->trigger();
                        return true;
                    }
        return false;
    }
    QString pdf() const { return dir.file(QStringLiteral("report.pdf")); }
    int PdfPages() const
    {
        QFile f(pdf());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        return int(QString::fromLatin1(f.readAll()).count(page));
    }
    QString Value(int column, int row) const
    {
        const CKvarData& d = frame->Doc().data;
        return ReportCellText::GetPlainPart(d.arText.at(d.CellIndex(column, row)), 3);
    }

    TempDir dir;
    CSpecialPrint::DialogRunner previousDialog;
    ScopedUserSettings userSettings;
    CKvApp app;
    std::unique_ptr<CKvMainFrm> main;
    CKvarWindowMaker maker;
    CKvarChildFrm* frame = nullptr;
};

} // namespace

TEST_F(ReportRunTest, CalculateStartConfirmShowsTheValues)
{
    QString area, caption, afterStart;
    WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
        area = dlg->AreaText();
        caption = dlg->windowTitle();
        EXPECT_EQ(dlg->MainButton()->text(), QStringLiteral("&B.开始"));
        dlg->FormulaBox()->setText(QStringLiteral("\"改\""));
        dlg->MainButton()->click();
        WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
        afterStart = dlg->MainButton()->text();
        EXPECT_FALSE(dlg->FormulaBox()->isEnabled());
        dlg->MainButton()->click();
    });
    Key(frame->Pane(0, 0), Qt::Key_F5);
    EXPECT_EQ(area, QStringLiteral("全部：A1 至 F30"));
    EXPECT_EQ(caption, QStringLiteral("报表计算：/r/利润表/1.BSJ"));
    EXPECT_EQ(afterStart, QStringLiteral("&S.确认"));
    EXPECT_EQ(Value(0, 0), QStringLiteral("改"));
    EXPECT_EQ(Value(1, 0), QStringLiteral("1.00"));
    EXPECT_EQ(Value(5, 29), QStringLiteral("295.00"));
    EXPECT_EQ(frame->Doc().undoList.size(), 1);
    EXPECT_EQ(frame->Doc().nEditState, 3);

    // Esc in the middle of a run changes nothing.
    const CKvarData before(frame->Doc().data);
    WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
        dlg->FormulaBox()->setText(QStringLiteral("7"));
        dlg->MainButton()->click();
        dlg->reject();
    });
    frame->Commands().Execute(CommandId::ReportCalculate);
    EXPECT_TRUE(frame->Doc().data.IsSameTexts(before));
    EXPECT_EQ(frame->Doc().undoList.size(), 1);
}

TEST_F(ReportRunTest, AuditListsEveryCell)
{
    int rows = 0;
    QString firstResult;
    WhenModal<CBbAuditDlg>([&](CBbAuditDlg* dlg) {
        dlg->MainButton()->click();
        WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
        rows = dlg->List()->topLevelItemCount();
        firstResult = dlg->List()->topLevelItem(0)->text(2);
        EXPECT_EQ(dlg->MainButton()->text(), QStringLiteral("&S.确认"));
        dlg->MainButton()->click();
    });
    Key(frame->Pane(0, 0), Qt::Key_F7);
    EXPECT_EQ(rows, 180);
    EXPECT_EQ(firstResult, QStringLiteral("正确!"));
    EXPECT_TRUE(frame->Doc().undoList.isEmpty());

    // Showing audit formulas, the calculation is not offered.
    frame->Doc().nEditState = 2;
    EXPECT_FALSE(frame->Commands().IsEnabled(CommandId::ReportCalculate));
    EXPECT_TRUE(frame->Commands().IsEnabled(CommandId::ReportAudit));
}

TEST_F(ReportRunTest, PrintWritesEveryPageAndPreviewShowsTheFirst)
{
    CKvarDoc& doc = frame->Doc();
    doc.data.arRowHeight = QList<qint32>(30, 200);
    const int expected = 3; // 12, 12 and 6 rows of 20 mm
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrint));
    EXPECT_EQ(PdfPages(), expected);

    int pages = 0, drawn = 0;
    bool barHidden = false;
    WhenModal<CPagePreviewDlg>([&](CPagePreviewDlg* dlg) {
        pages = dlg->PageCount();
        drawn = dlg->DrawnPages();
        barHidden = frame->ToolBar()->isHidden();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrintPreview));
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(barHidden);
    EXPECT_FALSE(frame->ToolBar()->isHidden());

    // Nothing to print: a message and no job.
    CRecordingSink sink;
    doc.data.rectStatic = {0, 30, 0, 0};
    QFile::remove(pdf());
    frame->Commands().Execute(CommandId::FilePrint);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(sink.Last(), QStringLiteral("报表没有可打印的页！"));
}

TEST_F(ReportRunTest, PageNumbersAndLandscapeOnThePrinter)
{
    CKvarDoc& doc = frame->Doc();
    // Seven pages of one body row under a fixed row showing "page/total".
    doc.data = GridSheet(8, 2, 400, 1000);
    doc.data.sizePaper = {2100, 2970};
    doc.data.rectBound = {0, 0, 0, 0};
    doc.data.bIsRowFirst = 2;
    doc.data.rectStatic = {0, 1, 0, 0};
    doc.data.arText[0] = Cell({QStringLiteral("第\x14页共\x15页"), QString(), QString()});
    doc.data.arRowHeight = {400, 2500, 2500, 2500, 2500, 2500, 2500, 2500};
    CKvarPrintJob job(doc);
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    EXPECT_EQ(AppPrinter().Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_EQ(info.m_nMaxPage, 7);
    info.m_nFromPage = info.m_nToPage = 3;
    CRecordingPaintDevice device(2100, 2970, 254);
    ASSERT_TRUE(job.Render(&device, info, [&device] {
        device.NewPage();
        return true;
    }));
    EXPECT_TRUE(device.Joined(0).contains(QStringLiteral("第3页共7页"))) << qPrintable(device.Joined(0));
}
