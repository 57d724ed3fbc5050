#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_end_item_list.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "ui/frame/kv_command_table.h"
#include "core/text/gbk.h"
#include "formula_ui/data_check_dlg.h"
#include "formula_ui/data_check_topic_list.h"
#include "formula/data_check_topic.h"
#include "report/engine/kvar_data.h"
#include "running_program.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "when_modal.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// A report with a monthly sub-table, saved into a year file.
void SaveReport(CDaoDatabase* db, int nNo, const QString& name)
{
    CKvarData d;
    d.nRowNum = 1;
    d.nColNum = 2;
    d.sNa = d.sTitle = name;
    d.arText = QStringList(2, QString());
    ASSERT_TRUE(d.SaveAllToDatabase(nNo, QString(), false, db));
    d.sTitle = QStringLiteral("一月");
    d.arText = {QStringLiteral("\x01\x01\x01") + QStringLiteral("12.5"), QStringLiteral("\x01\x01\x01") + QStringLiteral("现金")};
    ASSERT_TRUE(d.SaveAllToDatabase(nNo, QStringLiteral("1"), false, db));
}

} // namespace

class ReportModuleTest : public RunningProgram
{
protected:
    void BrowseTo(const QString& folder)
    {
        WhenModal<CBrowseFolderDlg>([folder](CBrowseFolderDlg* browse) {
            browse->PathEdit()->setText(folder);
            browse->accept();
        });
    }
    CRecordingSink sink;
};

TEST_F(ReportModuleTest, TheYearEndDialogCarriesReportLayoutsAndGroups)
{
    {
        CKvonApp maker;
        maker.SetIdentity();
        maker.CreateDataTypes();
        CDaoDatabase previous;
        previous.Create(m_dir.file(QStringLiteral("2025.chd")));
        maker.CreateYearFileTables(&previous);
        maker.InsertInitialRows(&previous, 2025);
        SaveReport(&previous, 4, QStringLiteral("资产负债表"));
        previous.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (3, '季报表')"));
        KvDocTemplates().Clear();
    }
    ASSERT_NE(Start(), nullptr);
    bool driven = false;
    WhenModal<CYearEndDlg>([&](CYearEndDlg* dlg) {
        driven = true;
        CYearEndItemList* list = dlg->List();
        QList<int> rows;
        for (int row = 0; row < list->ItemCount(); ++row)
            if (list->ItemText(row, 0) == QStringLiteral("报表表样") || list->ItemText(row, 0) == QStringLiteral("报表文件组"))
                rows << row;
        ASSERT_EQ(rows.size(), 2);
        // The new file has its default groups already; it has no report.
        EXPECT_FALSE(list->IsCarried(rows[0]));
        EXPECT_TRUE(list->IsCarried(rows[1]));
        list->ClearSelection();
        for (int row : rows)
            list->SelectRow(row);
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("结转完毕！"));
        EXPECT_TRUE(list->IsCarried(rows[0]));
        dlg->reject();
    });
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::YearEnd));
    EXPECT_TRUE(driven);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 4 AND sSubNo = ''")),
              QStringLiteral("资产负债表"));
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM bbInfo6")), 0);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(Na, ',') FROM FMT1")),
              QStringLiteral("年报表,月报表,季报表"));
}

TEST_F(ReportModuleTest, InterfaceDataCarriesTheReports)
{
    ASSERT_NE(Start(), nullptr);
    SaveReport(Db(), 6, QStringLiteral("货币资金表"));
    const QString folder = m_dir.file(QStringLiteral("interface"));
    QDir().mkpath(folder);

    BrowseTo(folder);
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::ExportInterfaceData));
    QFile format(QDir(folder).filePath(QStringLiteral("Format.int")));
    ASSERT_TRUE(format.open(QIODevice::ReadOnly));
    const QString text = Gbk::Decode(format.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[报表]\r\n报表数=1\r\n报表名=货币资金表,报表6.txt\r\n字段数=6\r\n")));
    QFile data(QDir(folder).filePath(QStringLiteral("报表6.txt")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(Gbk::Decode(data.readAll()), QStringLiteral("2026\t1\t1\t1\t1\t12.5\r\n2026\t1\t1\t2\t2\t现金\r\n"));

    // Read back into the rebuilt year file: the report becomes report 1.
    BrowseTo(folder);
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::ImportInterfaceData));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(nNo || sSubNo || sNa, ',') FROM "
                                                   "(SELECT * FROM bbInfo7 ORDER BY nNo, sSubNo)")),
              QStringLiteral("1货币资金表,11月"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(sValue, ',') FROM (SELECT * FROM bbInfo6 "
                                                   "ORDER BY nx)")),
              QStringLiteral("12.5,现金"));
}

TEST_F(ReportModuleTest, ADataCheckTopicReachesTheReportFunctions)
{
    ASSERT_NE(Start(QStringLiteral("102")), nullptr); // holds the checking rights
    Db()->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9005, 1, '报表函数', "
                                 "'len(char(27))-2')"));
    bool driven = false;
    WhenModal<CDataCheckDlg>([&](CDataCheckDlg* dlg) {
        driven = true;
        CDataCheckTopicList* list = dlg->List();
        ASSERT_EQ(list->ItemCount(), 1);
        dlg->findChild<QPushButton*>(QStringLiteral("check"))->click();
        EXPECT_EQ(list->Model()->item(0, 0)->data(Qt::UserRole).toInt(), int(DATA_CHECK_BALANCED));
        dlg->reject();
    });
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::DataCheck));
    EXPECT_TRUE(driven);
}
