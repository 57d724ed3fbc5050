// Dialog 794 in its two modes, driven as a user drives it.
#include "core/app/app_services.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/command_ids.h"
#include "fake_report_ui.h"
#include "qstring_printer.h"
#include "report/engine_ui/bb_exchange_dlg.h"
#include "report_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/qt_message_sink.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

class ReportExchangeDlgTest : public ReportUiTest
{
protected:
    void SetUp() override
    {
        ReportUiTest::SetUp();
        AddReport(5, QStringLiteral("资产表"));
        AddSubTable(5, QStringLiteral("2"), QStringLiteral("二月"));
        AddReport(7, QStringLiteral("七表"));
        file = dir.file(QStringLiteral("x.bbdata"));
    }
    static QStringList MenuTexts(CKvarTree* tree)
    {
        QStringList out;
        for (QAction* a : tree->PrepareContextMenu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    static QStringList TreeTexts(QTreeWidgetItem* item, const QString& indent = QString())
    {
        QStringList out{indent + item->text(0)};
        for (int i = 0; i < item->childCount(); ++i)
            out << TreeTexts(item->child(i), indent + u' ');
        return out;
    }
    // Column 0 of a row typed in place, as the label editor ends; the list
    // takes it once the editor has gone.
    static void TypeTarget(CBbExchangeList* list, int row, const QString& text)
    {
        list->Model()->item(row, 0)->setText(text);
        QApplication::processEvents();
    }
    static int Icon(CBbExchangeList* list, int row) { return list->Model()->item(row, 0)->data(Qt::UserRole).toInt(); }
    // Sends report 5 and its sub-table 5\2 to the targets given.
    void Export(const QString& report, const QString& subTable)
    {
        CBbExchange out(CBbExchange::Export, Db());
        out.AddReport(5, QString());
        out.AddReport(5, QStringLiteral("2"));
        out.rows[0].target = report;
        out.rows[1].target = subTable;
        ASSERT_TRUE(out.ExportTo(file));
    }

    QString file;
    CFakeReportUi ui;
};

TEST_F(ReportExchangeDlgTest, ExportAddsNodesFromTheTreeAndWritesTheFile)
{
    CDaoDatabase settings;
    settings.Create(dir.file(QStringLiteral("Kvon.PST")));
    settings.CreateTable(CSysCsTab::TableDef());
    AppServices::SetSettingsDatabase(&settings);
    const auto restore = qScopeGuard([] { AppServices::SetSettingsDatabase(nullptr); });
    CBbExchangeDlg dlg(CBbExchange::Export, app.Session());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("导出报表"));
    EXPECT_EQ(MenuTexts(dlg.Tree()),
              (QStringList{QStringLiteral("此表导出(&o)\tCtrl+O"), QStringLiteral("-"), QStringLiteral("刷新"),
                           QStringLiteral("-"), QStringLiteral("计算器(&B)\tF12")}));
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("未指定备份件！"));
    dlg.Tree()->SelectNode(QStringLiteral("5\\2"));
    dlg.Tree()->RunCommand(CommandId::Open);
    dlg.Tree()->RunCommand(CommandId::Open); // once
    dlg.Tree()->SelectNode(QStringLiteral("5"));
    dlg.Tree()->RunCommand(CommandId::Open);
    ASSERT_EQ(dlg.List()->ItemCount(), 2);
    EXPECT_EQ(dlg.List()->ItemText(0, 1), QStringLiteral("5\\2"));
    EXPECT_EQ(dlg.List()->ItemText(0, 2), QStringLiteral("资产表"));
    // Selecting a row selects its node in the tree.
    dlg.List()->SelectRow(0);
    EXPECT_EQ(dlg.Tree()->SelectedNode(), QStringLiteral("5\\2"));
    for (const char* bad : {"7\\\\3", "\\7", "7\\", "7\\03"}) {
        TypeTarget(dlg.List(), 0, QString::fromLatin1(bad));
        EXPECT_EQ(sink.Last(), QStringLiteral("上报表号中有非法字符！")) << bad;
        EXPECT_EQ(dlg.List()->ItemText(0, 0), QString()) << bad;
    }
    TypeTarget(dlg.List(), 0, QStringLiteral(" 9\\1 "));
    EXPECT_EQ(dlg.List()->ItemText(0, 0), QStringLiteral("9\\1"));
    TypeTarget(dlg.List(), 1, QStringLiteral("9"));
    dlg.ChooseFile(file);
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(file));
    EXPECT_NE(dlg.result(), QDialog::Accepted); // OK never closes it
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(CBbExchange(CBbExchange::Export, Db()).ProposedPath(), file); // remembered per mode
    EXPECT_NE(CBbExchange(CBbExchange::Load, Db()).ProposedPath(), file);
    CSysCsTab unit;
    ASSERT_EQ(CSysCsTab().SelectRow(9010, 2, &unit, &settings), 1);
    EXPECT_EQ(unit.CsVal, CBbExchange::InitialUnit(app.Session().UnitName()));
}

TEST_F(ReportExchangeDlgTest, LoadPreviewsWhereTheRowsGoAndLoads)
{
    Export(QStringLiteral("12"), QStringLiteral("7\\3\\1"));
    CBbExchangeDlg dlg(CBbExchange::Load, app.Session());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("载入报表"));
    EXPECT_EQ(MenuTexts(dlg.Tree()),
              (QStringList{QStringLiteral("刷新"), QStringLiteral("-"), QStringLiteral("计算器(&B)\tF12")}));
    EXPECT_EQ(TreeTexts(dlg.Tree()->Root()), QStringList{QStringLiteral("我的报表")});
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("未指定备份件！"));
    dlg.PathEdit()->setText(file);
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("未未打开指定备份件！"));

    dlg.ChooseFile(file);
    const QString exchangeFile = dlg.Exchange().ExchangeDatabasePath();
    EXPECT_TRUE(QFileInfo::exists(exchangeFile));
    ASSERT_EQ(dlg.List()->ItemCount(), 2);
    EXPECT_EQ(Icon(dlg.List(), 0), 0);
    EXPECT_EQ(Icon(dlg.List(), 1), 0);
    dlg.UnitEdit()->setText(QStringLiteral("南"));
    EXPECT_EQ(TreeTexts(dlg.Tree()->Root()),
              (QStringList{QStringLiteral("我的报表"), QStringLiteral(" (7)七表"), QStringLiteral("  (3)南"),
                           QStringLiteral("   (1)南"), QStringLiteral(" (12)资产表")}));
    // A target whose report is missing: icon 1, not in the preview.
    TypeTarget(dlg.List(), 1, QStringLiteral("8\\1"));
    EXPECT_EQ(Icon(dlg.List(), 1), 1);
    TypeTarget(dlg.List(), 1, QStringLiteral("7\\3\\1"));
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT srptNo FROM bbInfo7 WHERE nNo = 7 AND sSubNo = '3'")),
              QString());
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 12 AND sSubNo = ''")),
              QStringLiteral("资产表"));
    // Closing removes the exchange database.
    dlg.reject();
    EXPECT_FALSE(QFileInfo::exists(exchangeFile));
}

// A report sent with its sub-table and loaded under a number the year file
// does not have: the sub-table goes with it. A row that has nowhere to go
// is named when the load ends.
TEST_F(ReportExchangeDlgTest, AReportLoadedUnderANewNumberTakesItsSubTables)
{
    Db()->Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (5, '2', 2, 1, '42')"));
    Export(QStringLiteral("12"), QStringLiteral("12\\2"));
    CBbExchangeDlg dlg(CBbExchange::Load, app.Session());
    dlg.ChooseFile(file);
    ASSERT_EQ(dlg.List()->ItemCount(), 2);
    dlg.UnitEdit()->setText(QStringLiteral("南"));
    EXPECT_EQ(Icon(dlg.List(), 1), 0);
    // The report's row decides: sent elsewhere, its sub-table has nowhere to go.
    TypeTarget(dlg.List(), 0, QStringLiteral("15"));
    EXPECT_EQ(Icon(dlg.List(), 1), 1);
    TypeTarget(dlg.List(), 0, QStringLiteral("12"));
    EXPECT_EQ(Icon(dlg.List(), 1), 0);
    EXPECT_EQ(TreeTexts(dlg.Tree()->Root()),
              (QStringList{QStringLiteral("我的报表"), QStringLiteral(" (12)资产表"), QStringLiteral("  (2)南")}));
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 12 AND sSubNo = '2'")),
              QStringLiteral("南"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT sValue FROM bbInfo6 WHERE nNo = 12 AND sSubNo = '2' "
                                                   "AND nx = 2 AND ny = 1")),
              QStringLiteral("42"));

    // Into a report neither there nor loaded: that row is skipped and named.
    TypeTarget(dlg.List(), 1, QStringLiteral("13\\1"));
    EXPECT_EQ(Icon(dlg.List(), 1), 1);
    dlg.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！\n有1行未载入：5\\2"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT COUNT(*) FROM bbInfo7 WHERE nNo = 13")), 0);
}

} // namespace

// The target column edits as a list's labels do: F2, or a click on the
// selected row's label, opens its editor; Return takes the text. A refused
// text is said once the editor has closed, in a message box that takes the
// focus, and Qt logs no editing fault.
TEST_F(ReportExchangeDlgTest, TheTargetEditsInPlaceByF2AndAClickWithoutEditingFaults)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    const auto restoreHandler = qScopeGuard([previousHandler] { qInstallMessageHandler(previousHandler); });
    CQtMessageSink boxes;
    IMessageSink* previousSink = SetKvMessageSink(&boxes);
    const auto restoreSink = qScopeGuard([previousSink] { SetKvMessageSink(previousSink); });

    CBbExchangeDlg dlg(CBbExchange::Export, app.Session());
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
    dlg.Tree()->SelectNode(QStringLiteral("5"));
    dlg.Tree()->RunCommand(CommandId::Open);
    CBbExchangeList* list = dlg.List();
    ASSERT_EQ(list->ItemCount(), 1);
    QTreeView* view = list->DetailsView();
    list->SelectRow(0);
    view->setFocus();
    const auto editor = [view]() -> QLineEdit* {
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const auto typeAndReturn = [&](const QString& text) {
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        UiTest::Type(e, text);
        UiTest::Key(e, Qt::Key_Return);
        // The editor commits in the next pass of the loop, the list takes
        // the text in the one after.
        QApplication::processEvents();
        QApplication::processEvents();
    };

    UiTest::Key(view, Qt::Key_F2);
    typeAndReturn(QStringLiteral("9"));
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("9"));

    // The click edits once the double-click time has passed.
    const QPoint label = view->visualRect(list->Model()->index(0, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, label, view->viewport()->mapToGlobal(label), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &click);
    }
    const QDeadlineTimer deadline(10000);
    while (!editor() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QString said;
    WhenModal<QMessageBox>([&said](QMessageBox* box) {
        said = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    typeAndReturn(QStringLiteral("7\\"));
    EXPECT_EQ(said, QStringLiteral("上报表号中有非法字符！"));
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("9"));
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(QStringLiteral("editing failed"))
                     || line.contains(QStringLiteral("does not belong")))
            << qPrintable(line);
}
