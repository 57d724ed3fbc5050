// A report replaced whole by another program while this one holds a
// sub-table of it open: the replacement has the same counts but its rows
// elsewhere, so the sub-table's save must be refused.
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_backup.h"
#include "fake_report_ui.h"
#include "other_program.h"
#include "qstring_printer.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_exchange.h"
#include "report_ui_fixture.h"

#include <QDir>

#include <functional>

namespace {

constexpr int kRows = 14;

class ReportReplacedTest : public ReportUiTest
{
protected:
    // Report 5 of 14 rows and 2 columns, "T<r>" beginning row r; shifted,
    // "T2" to "T9" one row down and "T10" gone, as a row inserted before
    // row 3 and row 12 deleted leave them.
    static CKvarData Sheet(bool shifted)
    {
        CKvarData sheet;
        sheet.nRowNum = kRows;
        sheet.nColNum = 2;
        sheet.FitArraysToCounts();
        sheet.sNa = sheet.sTitle = QStringLiteral("资产表");
        sheet.sCopyRight = CKvarData::Magic();
        for (int r = 0; r < kRows; ++r) {
            int text = r;
            if (shifted && r >= 2 && r <= 11)
                text = r == 2 ? -1 : r - 1;
            if (text >= 0)
                sheet.arText[sheet.CellIndex(0, r)] = QStringLiteral("T%1\x01\x01").arg(text);
        }
        return sheet;
    }
    QStringList SubValues()
    {
        QStringList out;
        CDaoStatement st(Db(), QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = 5 AND sSubNo = '3' "
                                              "ORDER BY ny, nx"));
        while (st.Step())
            out << QStringLiteral("%1,%2=%3").arg(st.ColumnInt(0)).arg(st.ColumnInt(1)).arg(st.ColumnText(2).trimmed());
        return out;
    }
    void OpenSub(CKvarDoc& doc)
    {
        doc.SetDatabase(Db());
        doc.SetNumber(5);
        doc.SetSubNumber(QStringLiteral("3"));
        doc.SetDatabaseFormat(true);
        ASSERT_TRUE(doc.OnOpenDocument(QString()));
    }

    CFakeReportUi ui;
};

// Another year file (another history of this one) holds report 5 with its
// rows elsewhere but as many of them; the other program puts it in place of
// this file's report 5 in each way a report is replaced whole.
TEST_F(ReportReplacedTest, ASubTableSaveAfterTheReportWasReplacedWholeIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(CDaoDatabase& other, CDaoDatabase& history, const QString& folder)> replace;
    };
    const Case cases[] = {
        {"deleted and copied back from another year file",
         [](CDaoDatabase& other, CDaoDatabase& history, const QString&) {
             ASSERT_TRUE(CBbCatalogEntry::DeleteReport(5, QString(), &other));
             int copied = 0;
             ASSERT_TRUE(CBbCatalogEntry::CopyReport(5, &copied, &other, &history));
             ASSERT_EQ(copied, 5);
         }},
        {"loaded from an exchange file",
         [](CDaoDatabase& other, CDaoDatabase& history, const QString& folder) {
             const QString file = folder + QStringLiteral("/送.bbdata");
             CBbExchange out(CBbExchange::Export, &history);
             out.unit = QStringLiteral("东分公司");
             ASSERT_EQ(out.AddReport(5, QString()), 0);
             out.rows[0].target = QStringLiteral("5");
             ASSERT_TRUE(out.ExportTo(file));
             CBbExchange in(CBbExchange::Load, &other);
             ASSERT_TRUE(in.OpenFile(file));
             ASSERT_TRUE(in.LoadReports());
         }},
        {"the whole year file restored from a backup",
         [](CDaoDatabase& other, CDaoDatabase& history, const QString& folder) {
             const QString file = folder + QStringLiteral("/2026.bak");
             ASSERT_TRUE(CKvMDBBak(&history).SaveArchive(file));
             ASSERT_TRUE(CKvMDBBak(&other).LoadArchive(file, CKvMDBBak::RestoreUnchecked));
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Sheet(false).SaveAllToDatabase(5, QString(), false, Db()));
        for (const char* table : {"bbInfo6", "bbInfo7"})
            Db()->Execute(QStringLiteral("DELETE FROM %1 WHERE nNo = 5 AND sSubNo <> ''").arg(QLatin1String(table)));
        AddSubTable(5, QStringLiteral("3"), QStringLiteral("三月"));
        // The other history: a copy of this file whose report 5 had its rows
        // changed by a program that kept no mark of them.
        const QString folder = dir.file(QStringLiteral("round%1").arg(++round));
        QDir().mkpath(folder);
        const QString historyPath = folder + QStringLiteral("/2026.chd");
        DaoSaveCopy(Db(), historyPath);
        CDaoDatabase history;
        history.Open(historyPath);
        ASSERT_TRUE(Sheet(true).SaveAllToDatabase(5, QString(), false, &history));

        // This program types 777 beside "T6" of sub-table 3.
        CKvarDoc mine;
        OpenSub(mine);
        mine.SetCellText(1, 6, QStringLiteral("777"));
        mine.SetChangeCount(mine.EditState(), 1);
        {
            OtherProgram other(path);
            c.replace(other.Db(), history, folder);
        }
        ASSERT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT nRowNum FROM bbInfo WHERE nNo = 5")), kRows);
        sink.Clear();
        EXPECT_FALSE(mine.DoFileSave());
        EXPECT_EQ(sink.Texts(), QStringList{CKvarStore::ChangedElsewhereMessage()});
        EXPECT_TRUE(SubValues().isEmpty()) << SubValues().join(u' ').toStdString();
        EXPECT_TRUE(mine.IsModified());
        // Opened again, it saves beside "T6" where it is now.
        CKvarDoc again;
        OpenSub(again);
        EXPECT_EQ(again.GetCellPartText(0, 7, ReportCellText::MotherText), QStringLiteral("T6"));
        again.SetCellText(1, 7, QStringLiteral("777"));
        again.SetChangeCount(again.EditState(), 1);
        EXPECT_TRUE(again.DoFileSave()) << sink.Last().toStdString();
        EXPECT_EQ(SubValues(), QStringList{QStringLiteral("2,8=777")});
    }
}

} // namespace
