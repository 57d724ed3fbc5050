#include "admin/kv_log_doc.h"
#include "admin_ui/kv_log_view.h"

#include "../admin/log_fixture.h"

#include "core/app/app_services.h"
#include "core/pageset/page_set.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "fake_admin_ui.h"
#include "forms/form_data_type.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/form_view_commands.h"
#include "open_form_docs.h"
#include "pdf_text.h"
#include "recording_paint_device.h"
#include "scoped_user_settings.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"
#include "ui/print/app_printer.h"
#include "ui/print/print_info.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace {

// The log form opened from its kind inside a main window, on task 1 of the
// fixture log.
class KvLogViewTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        CreateYearAndSettings(settings);
        CKvLogView::Install();
        ui.queryLogTask = [](CKvLog& task, QStringList&) {
            task.nTask = 1;
            return true;
        };
        module = std::make_unique<CFormDataType>();
        module->m_nModuleId = 0;
        module->SessionSource()->Set([this] { return app.Session(); });
        module->RegisterLogTemplate();

        frame = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(frame->Create());
        host = std::make_unique<CFormUiHost>(frame.get());
        host->Install();
        frame->resize(1600, 900);
        frame->show();
        host->ShowInfoBox(true);
        frame->OutBox()->List()->addItem(QStringLiteral("上次的信息"));
    }
    void TearDown() override
    {
        CloseAllFormDocs();
        KvDocTemplates().Clear();
        host.reset();
        frame.reset();
        CFormDataType::SetLogDocClasses({}, nullptr);
        AppServices::SetLogWriter({});
        AppServices::SetSettingsDatabase(nullptr);
        LogFixture::TearDown();
    }

    CKvLogDoc* Open()
    {
        module->OpenOperationLog();
        const QList<CKvDoc*> docs = module->FindTemplate(990)->GetDocuments();
        return docs.isEmpty() ? nullptr : static_cast<CKvLogDoc*>(docs.last());
    }

    // True when the runs drawn there make up the text and nothing else. A
    // text may be drawn in several runs (one per font that draws its
    // characters) and more than once at the same place (the current cell,
    // a label on the screen).
    static bool OnlyText(const QStringList& drawn, const QString& text)
    {
        const QString joined = drawn.join(QString());
        return !joined.isEmpty() && joined.size() % text.size() == 0 &&
               joined == text.repeated(joined.size() / text.size());
    }


    // The texts drawn in a head note row from one position up to the next
    // (in percent of the form's width). Characters of a fallback font may
    // sit lower than the row's font: the band is the whole row pitch.
    static QStringList FieldTexts(const CRecordingPaintDevice::Page& page, const CGridGeometry& g, int row,
                                  int from, int to)
    {
        const int left = g.FieldLeft(from * 10, FormArea::kHead, row, false);
        const int right = g.FieldLeft(to * 10, FormArea::kHead, row, false) - 1;
        const int top = g.RowTop(row, FormArea::kHead);
        const int pitch = g.RowTop(1, FormArea::kHead) - g.RowTop(0, FormArea::kHead);
        return page.TextsIn(QRect(QPoint(left, top), QPoint(right, top + pitch - 2)));
    }

    ScopedUserSettings userSettings;
    CDaoDatabase settings;
    CFakeAdminUi ui;
    std::unique_ptr<CFormDataType> module;
    std::unique_ptr<CKvMainFrm> frame;
    std::unique_ptr<CFormUiHost> host;
};

} // namespace

TEST_F(KvLogViewTest, LogFormDrawsTheTaskLinesAndItsFields)
{
    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Frames().size(), 1);
    auto* child = dynamic_cast<CFormChildFrm*>(doc->Frames().first());
    ASSERT_NE(child, nullptr);
    auto* view = qobject_cast<CKvLogView*>(child->View());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->MdiClient()->subWindowList().contains(child));
    // The read-only log hides the information box and leaves it empty.
    EXPECT_TRUE(frame->OutBox()->isHidden());
    EXPECT_EQ(frame->OutBox()->List()->count(), 0);
    QApplication::processEvents();

    CRecordingPaintDevice device(3000, 3000, 96);
    {
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    const CRecordingPaintDevice::Page& page = device.PageAt(device.PageCount() - 1);
    const CGridGeometry& g = view->Geometry();
    ASSERT_GE(g.RowsPerPage(), 4);


    // The shown columns: time, operator, operation, note; lines by time,
    // then by descending operation code.
    const QString admin = QStringLiteral("管理员(101)");
    const QStringList rows[] = {
        {QStringLiteral("08:00:00"), admin, QStringLiteral("打开文档"), QStringLiteral("打开文档：操作日志")},
        {QStringLiteral("08:00:00"), admin, QStringLiteral("操作员注册"), QStringLiteral("开始工作")},
        {QStringLiteral("09:00:00"), admin, QStringLiteral("报表删除"), QStringLiteral("删除报表")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(OnlyText(page.TextsIn(g.CellRect(r, c, FormArea::kText)), rows[r][c]))
                << "row " << r << " column " << c;
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(page.TextsIn(g.CellRect(3, c, FormArea::kText)).isEmpty()) << "column " << c;

    // The headings and the task's fields as the log fills them.
    EXPECT_TRUE(OnlyText(page.TextsIn(g.CellRect(0, 3, FormArea::kFormHead)), QStringLiteral("操作内容")));
    // Each field up to the next place where the form puts a note.
    struct Field
    {
        int row;
        int from;
        int to;
        const char* text;
    };
    const Field fields[] = {
        {0, 8, 48, "1"},
        {0, 78, 100, "PC-A"},
        {1, 8, 35, "-4001"},
        {1, 35, 70, "2026年02月10日08:00:00至09:15:00"},
        {1, 78, 100, "user1"},
    };
    for (const Field& f : fields) {
        const QStringList drawn = FieldTexts(page, g, f.row, f.from, f.to);
        EXPECT_TRUE(OnlyText(drawn, QString::fromUtf8(f.text)))
            << "row " << f.row << " at " << f.from << ": " << drawn.join(u'|').toStdString();
    }
}

TEST_F(KvLogViewTest, LogFormPrintsOnePagePerPageOfLines)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    // Forty more lines of task 1, a minute apart, after the fixture's.
    for (int i = 0; i < 40; ++i)
        Line(1, kAdmin, QStringLiteral("202602101000%1").arg(i, 2, 10, QLatin1Char('0')), 300,
             QStringLiteral("保存报表%1").arg(i, 2, 10, QLatin1Char('0')));
    const QString pdf = dir.file(QStringLiteral("log.pdf"));
    AppPrinter().Reset();
    ASSERT_TRUE(AppPrinter().EnsurePrinter());
    AppPrinter().Printer()->setOutputFileName(pdf);

    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CFormChildFrm*>(doc->Frames().first())->View();
    ASSERT_EQ(doc->GetRowCount(), 43);
    CPrintInfo info;
    CGridSurface paper;
    ASSERT_TRUE(view->PreparePrintJob(info, paper));
    const int perPage = view->MakeGeometry(paper).RowsPerPage();
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage, 43) << "the test wants more than one page";
    const int expected = (43 + perPage - 1) / perPage;

    ASSERT_TRUE(view->RunCommand(CommandId::FilePrintDirect));
    const QStringList pages = PdfPageTexts(pdf);
    AppPrinter().Reset();
    ASSERT_EQ(pages.size(), expected);
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("操作日志"))) << page.toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("开始工作")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("保存报表39")));
    EXPECT_FALSE(pages.first().contains(QStringLiteral("保存报表39")));
    EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
}
