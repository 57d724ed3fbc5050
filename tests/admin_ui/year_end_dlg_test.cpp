#include "admin_frame_fixture.h"
#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_end_item_list.h"
#include "core/db/dao_exception.h"
#include "core/log/kv_log.h"
#include "core/session/command_ids.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A module offering two items: "货品目录" copies the goods of the previous
// year; "坏项目" writes a row and then fails. Each step reports a row and a
// warning, and records what the dialog showed meanwhile.
class YearEndModule : public CKvDataType
{
public:
    YearEndModule() { m_nModuleId = 9; }
    // The three lists run in parallel: one position gives an item's number, its name and its
    // tables. The second item names two tables in one string, separated by a space.
    void GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tables) override
    {
        items << 0 << 1;
        names << QStringLiteral("货品目录") << QStringLiteral("坏项目");
        tables << QStringLiteral("Goods") << QStringLiteral("Other Goods");
    }
    // The first report comes before the dialog is inspected, so that the status label already
    // shows it; the second begins with "警告：" and ends up among the warnings. Item 0 gives 0, or -1
    // if the copy fails; item 1 fails by an exception.
    int CarryForward(int, int item, CDaoDatabase* previous, CDaoDatabase* current,
                     const std::function<void(const QString&)>& progress) override
    {
        progress(QStringLiteral("结转货品：%1").arg(item));
        // If the active modal widget is not the year-end dialog, the fields keep their initial
        // values. Those are the opposite of what the test expects, so a missed inspection fails
        // the test.
        if (auto* dlg = qobject_cast<CYearEndDlg*>(QApplication::activeModalWidget())) {
            barShown = dlg->ProgressBar()->isVisible();
            shownStatus = dlg->StatusLabel()->text();
            okEnabled = dlg->OkButton()->isEnabled();
        }
        progress(QStringLiteral("警告：货品%1有疑问").arg(item));
        if (item == 1) {
            // Written before the throw on purpose: the test can then see whether a half-finished
            // item is undone.
            current->Execute(QStringLiteral("INSERT INTO Goods (Code) VALUES ('坏')"));
            throw CDaoException(QStringLiteral("磁盘已满"));
        }
        return DaoCopyTableRows(previous, current, QStringLiteral("Goods"), {}, {QStringLiteral("Code")}) ? 0 : -1;
    }
    bool barShown = false;
    bool okEnabled = true;
    QString shownStatus;
};

class YearEndDlgTest : public AdminFrameTest
{
protected:
    void SetUp() override
    {
        AdminFrameTest::SetUp();
        auto owned = std::make_unique<YearEndModule>();
        // The application takes ownership of the module in the next line; this plain pointer lets
        // the tests read what it recorded and is valid as long as the application keeps the
        // module.
        module = owned.get();
        app->AddDataType(std::move(owned));
        Db()->CreateTable(GoodsTable());
        app->SetLogOn(true);
        // A log session has to be running for the carry to leave notes that the tests can read.
        ASSERT_TRUE(CKvLog::BeginWork(QString()));
    }
    void TearDown() override
    {
        // The log database opened for this fixture is closed before the base class tears down the
        // rest.
        app->GetLogDatabase()->Close();
        AdminFrameTest::TearDown();
    }
    static DaoTableDef GoodsTable()
    {
        return {QStringLiteral("Goods"), {DaoText(QStringLiteral("Code"), 10)}, {}};
    }
    // Builds "<year>.chd" in the test's directory with the framework tables, the initial rows for
    // that year and two goods, 甲 and 乙. The tables have to exist before the initial rows go in.
    void MakePreviousYear(int year)
    {
        CDaoDatabase db;
        db.Create(dir.file(QStringLiteral("%1.chd").arg(year)));
        app->CreateYearFileTables(&db);
        app->InsertInitialRows(&db, year);
        db.CreateTable(GoodsTable());
        db.Execute(QStringLiteral("INSERT INTO Goods (Code) VALUES ('甲'), ('乙')"));
    }
    QString Goods()
    {
        // The inner query sorts by code, so the joined text does not depend on the order of
        // insertion: 甲 and 乙 come out as "乙,甲". An empty table gives an empty text.
        return DaoSelectString(Db(), QStringLiteral("SELECT group_concat(Code, ',') FROM (SELECT Code FROM Goods "
                                                    "ORDER BY Code)"));
    }
    // Selects the rows of the list as the user does.
    static void Select(CYearEndDlg* dlg, const QList<int>& rows)
    {
        // SelectRow adds to the selection, so the old one has to be cleared first.
        dlg->List()->ClearSelection();
        for (int row : rows)
            dlg->List()->SelectRow(row);
    }

    YearEndModule* module = nullptr;
};

} // namespace

TEST_F(YearEndDlgTest, WithoutAYearFileInTenYearsTheDialogDoesNotOpen)
{
    // Eleven years back from 2005.
    MakePreviousYear(1994);
    bool shown = false;
    WhenModal<CYearEndDlg>([&shown](CYearEndDlg* dlg) {
        shown = true;
        dlg->reject();
    });
    Login(QStringLiteral("102"));
    // 102 is stopped by the command's rule and no message appears. For 101 the command does run,
    // so Choose gives true, but it ends with the error message in place of the dialog.
    EXPECT_FALSE(Choose(CommandId::YearEnd));
    Login(QStringLiteral("101"));
    EXPECT_TRUE(Choose(CommandId::YearEnd));
    EXPECT_FALSE(shown);
    EXPECT_EQ(sink.Texts(), QStringList{"无最近十年内的年度数据文件，无法结转!"});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
}

TEST_F(YearEndDlgTest, ChosenItemsAreCarriedWithProgressAndTheIconsFollow)
{
    // There is no file for 2004 or 2003, so the dialog has to go back three years from 2005 to
    // find one.
    MakePreviousYear(2002);
    bool driven = false;
    WhenModal<CYearEndDlg>([&](CYearEndDlg* dlg) {
        driven = true;
        EXPECT_EQ(dlg->PreviousYearLabel()->text(), QStringLiteral("2002"));
        EXPECT_EQ(dlg->CurrentYearLabel()->text(), QStringLiteral("2005"));
        CYearEndItemList* list = dlg->List();
        QStringList names;
        for (int row = 0; row < list->ItemCount(); ++row)
            names << list->ItemText(row, 0);
        ASSERT_EQ(names, (QStringList{"货品目录", "坏项目"}));
        EXPECT_FALSE(list->IsCarried(0));
        EXPECT_FALSE(list->IsCarried(1));
        // The list's menu carries ("结转") and offers no editing.
        QStringList entries;
        // Filters the menu to the ids from New to Delete, the editing commands; what is left in
        // that range has to be the single entry that carries.
        for (QAction* a : list->PrepareContextMenu()->actions())
            if (a->data().toInt() >= CommandId::New && a->data().toInt() <= CommandId::Delete)
                entries << a->text();
        EXPECT_EQ(entries, QStringList{"结转"});

        // Nothing chosen: the message, nothing carried.
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Texts(), QStringList{"未选择结转项目！"});
        EXPECT_EQ(Goods(), QString());

        sink.Clear();
        Select(dlg, {0});
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Texts(), QStringList{"结转完毕！"});
        EXPECT_TRUE(module->barShown);
        EXPECT_FALSE(module->okEnabled);
        EXPECT_EQ(module->shownStatus, QStringLiteral("结转货品：0"));
        EXPECT_FALSE(dlg->ProgressBar()->isVisible());
        EXPECT_TRUE(dlg->StatusLabel()->text().isEmpty());
        EXPECT_TRUE(dlg->OkButton()->isEnabled());
        // Only the report beginning with "警告：" is kept here; the plain progress text went to the
        // status label, which is empty again after the run.
        EXPECT_EQ(dlg->WarningsEdit()->toPlainText(), QStringLiteral("警告：货品0有疑问"));
        EXPECT_EQ(Goods(), QStringLiteral("乙,甲"));
        // Both items list the now filled Goods table.
        EXPECT_TRUE(list->IsCarried(0));
        // Item 1 has not been run. It counts as carried because the mark depends on whether its
        // tables hold rows, not on which item filled them.
        EXPECT_TRUE(list->IsCarried(1));

        // Enter on the list carries again; the second run gives the same rows.
        sink.Clear();
        Select(dlg, {0});
        UiTest::Key(list->CurrentView(), Qt::Key_Return);
        EXPECT_EQ(sink.Texts(), QStringList{"结转完毕！"});
        EXPECT_EQ(Goods(), QStringLiteral("乙,甲"));
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::YearEnd));
    EXPECT_TRUE(driven);
    // Each of the two runs leaves its own note. Every chosen item succeeded, so the notes give the
    // years without item names.
    EXPECT_EQ(LogNotes().filter(QStringLiteral("转账")), (QStringList{"转账：2002到2005", "转账：2002到2005"}));
}

TEST_F(YearEndDlgTest, AFailingItemIsNamedAndLeavesTheYearFileAsItWas)
{
    MakePreviousYear(2004);
    WhenModal<CYearEndDlg>([&](CYearEndDlg* dlg) {
        Select(dlg, {1});
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Texts(), QStringList{"下列项目未能结转，本年度数据未改变：\n“坏项目”：磁盘已满"});
        EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
        // The row "坏" was inserted before the exception, so an empty table shows that the failed
        // item was rolled back.
        EXPECT_EQ(Goods(), QString());
        EXPECT_FALSE(dlg->List()->IsCarried(1));

        // With a good item beside it, only the good one is reported and logged.
        sink.Clear();
        Select(dlg, {0, 1});
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Texts(), (QStringList{"下列项目未能结转，本年度数据未改变：\n“坏项目”：磁盘已满", "结转完毕！"}));
        // Item 0 keeps its rows although item 1 failed in the same run: a failure undoes the
        // failing item's work and not that of the others.
        EXPECT_EQ(Goods(), QStringLiteral("乙,甲"));
        dlg->reject();
    });
    ASSERT_TRUE(Choose(CommandId::YearEnd));
    // The first run, in which nothing succeeded, leaves no note. The second names the item
    // carried, because not all of the chosen ones were.
    EXPECT_EQ(LogNotes().filter(QStringLiteral("转账")), QStringList{"转账：2004到2005 货品目录"});
}
