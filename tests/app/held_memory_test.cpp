#include "core/app/idle_settle.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "report/editor_ui/bb_calc_dlg.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report_program.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
const QString kRead = QStringLiteral("SELECT sum(A + length(B)) FROM HeldFill");

// The program waits for the user for ms.
void Wait(int ms)
{
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
}

// The running program on a year file with a table of 30 MB, and report 5
// and its sub-table (1), whose 3 x 4 cells each read the whole of it.
class HeldMemory : public ReportProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        db.Execute(QStringLiteral("CREATE TABLE HeldFill (A INTEGER, B TEXT)"));
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                  "INSERT INTO HeldFill SELECT i, printf('%01000d', i) FROM n"));
        ReportTables::CreateReportTables(&db);
        CKvarData sheet = Report5();
        for (QString& cell : sheet.arText)
            ReportCellText::SetCellPart(cell, QStringLiteral("sql(\"%1\")").arg(kRead), ReportCellText::FetchFormula);
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QStringLiteral("1"), false, &db));
    }
    // Its sub-table (1) opened from the tree.
    CKvarChildFrm* OpenSubTable()
    {
        if (!Start(QStringLiteral("102")))
            return nullptr;
        m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
        CKvarTree* tree = Tree(m_frame.get());
        tree->SetPath(5, QStringLiteral("1"));
        tree->Fill();
        tree->OnOpen();
        QApplication::processEvents();
        return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow());
    }
    CIdleSettle* Settle() const { return m_frame->findChild<CIdleSettle*>(); }
    // Long work fills the year file's page cache.
    long FillCache()
    {
        const long total = DaoSelectLong(Db(), kRead);
        EXPECT_GT(Db()->CacheBytes(), 24 * kMiB);
        return total;
    }
};

} // namespace

// Long work fills the year file's page cache; a pause of the user keeps
// it, and once the user is away (the wait shortened to 3 seconds) what the
// cache holds beyond the reads of a form goes back, once.
TEST_F(HeldMemory, TheYearFilesPageCacheIsGivenBackOnceTheUserIsAway)
{
    ASSERT_TRUE(Start());
    Settle()->SetAwayMs(3000);
    const long total = FillCache();
    const int before = Settle()->Count();
    Wait(2000);
    EXPECT_EQ(Settle()->Count(), before);
    EXPECT_GT(Db()->CacheBytes(), 24 * kMiB);
    Wait(2500);
    EXPECT_EQ(Settle()->Count(), before + 1);
    EXPECT_LT(Db()->CacheBytes(), 16 * kMiB);
    EXPECT_EQ(DaoSelectLong(Db(), kRead), total);
}

// A cache past its bound goes back once the program has waited for the
// user a second, without waiting for the user to be away.
TEST_F(HeldMemory, ACachePastItsBoundIsGivenBackAtTheFirstIdleSecond)
{
    ASSERT_TRUE(Start());
    Db()->Execute(QStringLiteral("CREATE TABLE HeldMore AS SELECT A, B || B AS B FROM HeldFill"));
    const QString readMore = QStringLiteral("SELECT sum(A + length(B)) FROM HeldMore");
    const long total = DaoSelectLong(Db(), readMore) + FillCache();
    ASSERT_GT(Db()->CacheBytes(), 64 * kMiB);
    const int before = Settle()->Count();
    Wait(2000);
    EXPECT_EQ(Settle()->Count(), before + 1);
    EXPECT_LT(Db()->CacheBytes(), 16 * kMiB);
    EXPECT_EQ(DaoSelectLong(Db(), readMore) + DaoSelectLong(Db(), kRead), total);
}

// A calculation through its dialog runs in slices; nothing is given back
// between them, and once it is done and the user away, once.
TEST_F(HeldMemory, NothingIsGivenBackBetweenTheSlicesOfACalculation)
{
    CKvarChildFrm* window = OpenSubTable();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Doc().IsSubTable());
    Settle()->SetAwayMs(1500);
    FillCache();
    const int before = Settle()->Count();
    int during = -1;
    bool calculated = false;
    WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
        dlg->MainButton()->click();
        auto* watch = new QTimer(dlg);
        QObject::connect(watch, &QTimer::timeout, dlg, [&, dlg, watch] {
            if (dlg->IsRunning() || !dlg->StepRun().Done())
                return;
            watch->stop();
            during = Settle()->Count() - before;
            calculated = true;
            dlg->MainButton()->click();
        });
        watch->start(50);
    });
    UiTest::Key(window->Pane(0, 0), Qt::Key_F5);
    ASSERT_TRUE(calculated);
    EXPECT_EQ(during, 0);
    EXPECT_GT(Db()->CacheBytes(), 24 * kMiB);
    Wait(2500);
    EXPECT_EQ(Settle()->Count() - before, 1);
    EXPECT_LT(Db()->CacheBytes(), 16 * kMiB);
}
