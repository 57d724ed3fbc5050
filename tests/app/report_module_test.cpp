/*
 * Runs the whole program against temporary year files and checks how reports pass through the
 * year-end carry-over, the export and import of interface data, and the data check. Modal dialogs
 * are driven by handlers that have to be registered before the command that opens the dialog,
 * because the command returns only after the dialog has closed. SaveReport supplies the report
 * that the carry-over and interface tests follow, and results are read back with SQL, from the
 * exported files or from the recorded messages. BesidesImportedData turns a year file into
 * comparable text, so that a rebuilt file can be held against a newly made one.
 */
#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_end_item_list.h"
#include "core/app/message_sink.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/login/new_year_file.h"
#include "core/session/command_ids.h"
#include "ui/frame/kv_command_table.h"
#include "core/text/gbk.h"
#include "formula_ui/data_check_dlg.h"
#include "formula_ui/data_check_topic_list.h"
#include "hook_sink.h"
#include "formula/data_check_topic.h"
#include "main_menu.h"
#include "report/engine/kvar_data.h"
#include "running_program.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "when_modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// A report with a monthly sub-table, saved into a year file.
void SaveReport(CDaoDatabase* db, int nNo, const QString& name)
{
    // One row by two columns gives two cells, so arText must hold exactly two entries, in row
    // order: index 0 is row 1 column 1, index 1 is row 1 column 2.
    CKvarData d;
    d.nRowNum = 1;
    d.nColNum = 2;
    d.sNa = d.sTitle = name;
    d.arText = QStringList(2, QString());
    ASSERT_TRUE(d.SaveAllToDatabase(nNo, QString(), false, db));
    // The same object is saved a second time under sub-table "1", so the size and sNa carry over
    // from the main table and only the title and the cell texts differ.
    d.sTitle = QStringLiteral("一月");
    // The three \x01 characters stand in front of the value inside the cell text; the exported
    // data file shows the bare 12.5 and 现金 without them.
    d.arText = {QStringLiteral("\x01\x01\x01") + QStringLiteral("12.5"), QStringLiteral("\x01\x01\x01") + QStringLiteral("现金")};
    ASSERT_TRUE(d.SaveAllToDatabase(nNo, QStringLiteral("1"), false, db));
}

// What a year file holds besides the data an interface import brings in
// (the reports and their variables, the unit's name and month, the
// calendar): the definition of every table and index, and every table's
// rows, sorted.
QMap<QString, QStringList> BesidesImportedData(CDaoDatabase* db)
{
    // Keyed by table name, plus one "(schema)" entry for the definitions. The parentheses keep
    // that key apart from the real table names.
    QMap<QString, QStringList> out;
    QStringList tables;
    {
        // The inner block ends this statement before the tables are queried one by one. Names
        // starting with sqlite are SQLite's own objects and are left out.
        CDaoStatement master(db, QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master "
                                                "WHERE name NOT LIKE 'sqlite%'"));
        while (master.Step()) {
            out[QStringLiteral("(schema)")] << master.ColumnText(0) + u' ' + master.ColumnText(2);
            if (master.ColumnText(0) == QLatin1String("table"))
                tables << master.ColumnText(1);
        }
    }
    for (const QString& table : tables) {
        // Only the rows of these tables are skipped; their definitions are already in the schema
        // entry and are still compared.
        if (table.startsWith(QLatin1String("bbInfo"), Qt::CaseInsensitive))
            continue;
        // The narrower queries below drop just the rows or columns that an import may change, so
        // the rest of those tables still counts. Table names are matched without regard to case,
        // as SQLite does.
        QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table);
        if (table.compare(QLatin1String("KVVAR"), Qt::CaseInsensitive) == 0)
            sql += QStringLiteral(" WHERE nSoft <> 3");
        else if (table.compare(QLatin1String("SysCsTab"), Qt::CaseInsensitive) == 0)
            sql += QStringLiteral(" WHERE CS <> 4");
        else if (table.compare(QLatin1String("SYSTAB"), Qt::CaseInsensitive) == 0)
            sql = QStringLiteral("SELECT KJ, AN, PY, JT, T1, T13 FROM SYSTAB");
        CDaoStatement rows(db, sql);
        // Taking the reference creates the entry even when the table has no rows, so an empty
        // table still appears among the keys.
        QStringList& list = out[table];
        while (rows.Step()) {
            QStringList values;
            for (int i = 0; i < rows.ColumnCount(); ++i)
                values << rows.ColumnText(i);
            list << values.join(u'|');
        }
        // The query has no ORDER BY, so row order is not guaranteed. Sorting makes two files with
        // the same rows compare equal even if the rows were inserted in a different order.
        list.sort();
    }
    out[QStringLiteral("(schema)")].sort();
    return out;
}

} // namespace

// Adds to the running program a recorder for its messages and a helper that answers the folder
// browser.
class ReportModuleTest : public RunningProgram
{
protected:
    void BrowseTo(const QString& folder)
    {
        // The handler runs after BrowseTo has returned, when a later command opens the browser, so
        // the folder is captured by value. One call has to precede the command it is meant for.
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
        // The previous year's file is built by a separate application object, in a block that ends
        // before Start, so that the file is already in place when the program under test comes up.
        CKvonApp maker;
        maker.SetIdentity();
        maker.CreateDataTypes();
        CDaoDatabase previous;
        previous.Create(m_dir.file(QStringLiteral("2025.chd")));
        maker.CreateYearFileTables(&previous);
        maker.InsertInitialRows(&previous, 2025);
        SaveReport(&previous, 4, QStringLiteral("资产负债表"));
        // A third group beside the two default ones, to show that the carry-over adds what is
        // missing without doubling what the new file has.
        previous.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (3, '季报表')"));
        // The templates are reached through a free function and not through maker, so leaving the
        // block would not be enough to empty them before Start.
        KvDocTemplates().Clear();
    }
    ASSERT_NE(Start(), nullptr);
    bool driven = false;
    WhenModal<CYearEndDlg>([&](CYearEndDlg* dlg) {
        driven = true;
        CYearEndItemList* list = dlg->List();
        // The two rows are found by their text, so the test does not depend on their position in
        // the list. The layouts come first: rows[0] is taken below as 报表表样 and rows[1] as 报表文件组.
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
        // The carry-over is finished when click returns, which is why the closing message and the
        // new carried state can be checked at once. The dialog stays open afterwards and is closed
        // by reject.
        static_cast<QPushButton*>(dlg->OkButton())->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("结转完毕！"));
        EXPECT_TRUE(list->IsCarried(rows[0]));
        dlg->reject();
    });
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::YearEnd));
    EXPECT_TRUE(driven);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 4 AND sSubNo = ''")),
              QStringLiteral("资产负债表"));
    // The previous file had 12.5 and 现金 in its monthly sub-table. The carry-over takes the layout
    // alone, so no values arrive here.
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

    // The folder browser opens at the year file's folder, that folder
    // chosen in its tree.
    QString openedAt, chosenInTree;
    WhenModal<CBrowseFolderDlg>([&](CBrowseFolderDlg* browse) {
        openedAt = browse->PathEdit()->text();
        const QModelIndex current = browse->FolderTree()->currentIndex();
        chosenInTree = current.data(QFileSystemModel::FilePathRole).toString();
        // The opening folder has been noted by now; replacing the path sends the export to the
        // test's own folder.
        browse->PathEdit()->setText(folder);
        browse->accept();
    });
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::ExportInterfaceData));
    const QString yearFolder = QFileInfo(Db()->GetName()).absolutePath();
    EXPECT_EQ(openedAt, yearFolder);
    EXPECT_EQ(chosenInTree, yearFolder);
    // It ends with a message counting what it wrote.
    EXPECT_TRUE(sink.Last().contains(QStringLiteral("报表：导出 1 个报表，2 行数据。"))) << sink.Last().toStdString();
    QFile format(QDir(folder).filePath(QStringLiteral("Format.int")));
    ASSERT_TRUE(format.open(QIODevice::ReadOnly));
    const QString text = Gbk::Decode(format.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[报表]\r\n报表数=1\r\n报表名=货币资金表,报表6.txt\r\n字段数=6\r\n")));
    QFile data(QDir(folder).filePath(QStringLiteral("报表6.txt")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The sub-table number 1 appears as the period in the second field, and the third field is the
    // row. The fourth and fifth fields go from 1 to 2 with the second cell, and the value comes
    // last.
    EXPECT_EQ(Gbk::Decode(data.readAll()), QStringLiteral("2026\t1\t1\t1\t1\t12.5\r\n2026\t1\t1\t2\t2\t现金\r\n"));

    // Read back into the rebuilt year file: the report becomes report 1.
    BrowseTo(folder);
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::ImportInterfaceData));
    // Number, sub-table and name are run together: "1货币资金表" is report 1 with an empty sub-table
    // number, and "11月" is report 1, sub-table "1", name 月. The inner SELECT fixes the order in
    // which group_concat sees the rows.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(nNo || sSubNo || sNa, ',') FROM "
                                                   "(SELECT * FROM bbInfo7 ORDER BY nNo, sSubNo)")),
              QStringLiteral("1货币资金表,11月"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(sValue, ',') FROM (SELECT * FROM bbInfo6 "
                                                   "ORDER BY nx)")),
              QStringLiteral("12.5,现金"));
}

TEST_F(ReportModuleTest, AnImportedYearFileIsANewFileWithTheFoldersData)
{
    ASSERT_NE(Start(), nullptr);
    SaveReport(Db(), 6, QStringLiteral("货币资金表"));
    const QString folder = m_dir.file(QStringLiteral("interface"));
    QDir().mkpath(folder);
    BrowseTo(folder);
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("导出标准接口数据")));
    // A corrected value appended to the data file, and a quarter
    // consolidated from three months: period 13, which the import skips.
    QFile data(QDir(folder).filePath(QStringLiteral("报表6.txt")));
    // Append mode keeps the two exported rows, so the file ends up with 2 + 1 + 70 = 73 rows.
    ASSERT_TRUE(data.open(QIODevice::Append));
    // Addresses the same cell as the exported 12.5. The later row has to win, which the 13.5 read
    // back at the end confirms.
    data.write("2026\t1\t1\t1\t1\t13.5\r\n");
    for (int row = 1; row <= 70; ++row)
        data.write(QStringLiteral("2026\t13\t%1\t1\t1\t%1\r\n").arg(row).toLatin1());
    // Closing writes out the buffered rows before the import reads the file.
    data.close();
    // What the program makes as a new year file.
    const QString made = m_dir.file(QStringLiteral("new"));
    // Made for the same year as the running file, so that differences in the year itself do not
    // show up in the comparison.
    ASSERT_TRUE(CNewYearFile(*m_app, QStringLiteral("chd")).Create(made, QStringLiteral("2026"), {}));
    const int logins = m_login.shown;

    // The year file as the import rebuilt it, seen while the user reads its
    // closing message, before the login that follows.
    QStringList shown;
    QMap<QString, QStringList> rebuilt;
    {
        // The hook sees the program's messages only within this block. Answering Yes confirms the
        // deletion question, without which the import would not go on.
        CHookSink hook([&](const KvMessage& m) {
            shown << m.text;
            if (m.text.startsWith(QStringLiteral("标准接口数据导入完毕！")))
                rebuilt = BesidesImportedData(Db());
            return MsgAnswer::Yes;
        });
        BrowseTo(folder);
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("导入标准接口数据")));
    }
    // Stops the test if the count differs, since both entries are indexed below.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?")));
    // The 73 rows split into 3 imported and 70 skipped. The 3 include both rows for the first
    // cell, 12.5 and 13.5, and the overridden one is also reported as a repeat.
    EXPECT_EQ(shown[1], QStringLiteral("标准接口数据导入完毕！\n\n报表：导入 1 个报表，3 行数据。\n"
                                       "跳过 70 行：会计期间不在 1 至 12 之间 70 行。\n"
                                       "1 行与前面的行是同一单元格，以后面的行为准。"));
    // Outside the imported data the rebuilt file is what a new file is,
    // version stamp included.
    CDaoDatabase fresh;
    fresh.Open(QDir(made).filePath(QStringLiteral("2026.chd")), DaoOpenMode::ReadOnly);
    const QMap<QString, QStringList> expected = BesidesImportedData(&fresh);
    // Comparing the keys first catches a missing or extra table, and also a snapshot that was
    // never taken, which would leave the map empty.
    EXPECT_EQ(rebuilt.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(rebuilt.value(it.key()), it.value()) << it.key().toStdString();
    // Checked by itself because the comparison above would also pass if both files lacked this
    // row. The text is the row's columns joined with "|", so two bars in a row mark an empty
    // column.
    EXPECT_TRUE(rebuilt.value(QStringLiteral("SysCsTab")).contains(QStringLiteral("9133|2||朔禾岚存货软件（A4.2版）")))
        << rebuilt.value(QStringLiteral("SysCsTab")).join(u' ').toStdString();

    // The user logs in again and finds the report with its values and the
    // variables a new report has.
    EXPECT_EQ(m_login.shown, logins + 1);
    ASSERT_TRUE(m_app->GetEnv().IsOpen());
    EXPECT_EQ(m_app->GetEnv().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT group_concat(sValue, ',') FROM (SELECT * FROM bbInfo6 "
                                                   "ORDER BY nx)")),
              QStringLiteral("13.5,现金"));
    CKvarData report;
    // The import renumbered report 6 to 1, so the sub-table is loaded as report 1, sub-table "1".
    ASSERT_TRUE(report.LoadFromDatabase(1, QStringLiteral("1"), false, Db()));
    CFormulaVar month;
    EXPECT_TRUE(report.vars.Lookup(QStringLiteral("#y"), &month));
    EXPECT_EQ(report.vars.m_vars.GetSize(), 25);
}

TEST_F(ReportModuleTest, ADataCheckTopicReachesTheReportFunctions)
{
    ASSERT_NE(Start(QStringLiteral("102")), nullptr); // holds the checking rights
    // The topic is inserted before the dialog is opened, and the dialog is then expected to list
    // exactly this one.
    Db()->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9005, 1, '报表函数', "
                                 "'len(char(27))-2')"));
    bool driven = false;
    WhenModal<CDataCheckDlg>([&](CDataCheckDlg* dlg) {
        driven = true;
        CDataCheckTopicList* list = dlg->List();
        ASSERT_EQ(list->ItemCount(), 1);
        dlg->findChild<QPushButton*>(QStringLiteral("check"))->click();
        // The outcome is read from the user data of the topic's first column, where the check
        // leaves its state as a number, and not from the displayed text.
        EXPECT_EQ(list->Model()->item(0, 0)->data(Qt::UserRole).toInt(), int(DATA_CHECK_BALANCED));
        dlg->reject();
    });
    ASSERT_TRUE(m_frame->Commands().Execute(CommandId::DataCheck));
    EXPECT_TRUE(driven);
}
