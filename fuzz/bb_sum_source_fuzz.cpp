// The sources a consolidation adds, as it reads them: a report file
// (*.JVQ, its mother texts), a sub-table file (*.BSJ, its values) and the
// values of a sub-table of a year file. Added into an empty target, each
// gives what its figures give as the report module reads the same source
// (the report file and the sheet's own load), so that no kind of source
// adds otherwise than another with the same figures. Each input on the year
// file runs inside a transaction rolled back after it.
//
// Input: a switch byte (0 a report file, 1 a sub-table file, 2 the values
// of sub-table "1" of report 1, of 3 rows and 4 columns), then the file, or
// the values one a line: column, row and value separated by tabs.
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/schema/framework_tables.h"
#include "formula/report_source.h"
#include "report/engine/bb_sum_target.h"
#include "report/engine/kvar_report_data.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace {
QString g_folder;
CDaoDatabase* g_db = nullptr;
constexpr int kRows = 3;
constexpr int kColumns = 4;
constexpr qint64 kMostCells = qint64(1) << 16;

QVariant NumberOrText(const QByteArray& field)
{
    bool number = false;
    const qlonglong n = field.toLongLong(&number);
    return number ? QVariant(n) : QVariant(QString::fromUtf8(field));
}

void InsertValues(const QByteArray& rows)
{
    for (const QByteArray& line : rows.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            continue;
        try {
            g_db->Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (1, '1', ?, ?, ?)"),
                          {NumberOrText(fields[0]), NumberOrText(fields[1]), QString::fromUtf8(fields[2])});
        } catch (const CDaoException&) {
            // a value too wide for its column is never stored
        }
    }
}

// Every cell empty and of the number format of a new sheet.
void ResetEmpty(CBbSumTarget& target, int rows, int columns)
{
    const qsizetype cells = qsizetype(rows) * columns;
    target.Reset(rows, columns, QStringList(cells), QList<QPair<int, int>>(cells, {2, 2}), 0, 6);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CKvarReportData::Install();
    g_folder = KvFuzz::FreshFolder(QStringLiteral("bb_sum_source"));
    g_db = new CDaoDatabase;
    g_db->Create(g_folder + QStringLiteral("/2026.chd"));
    for (const DaoTableDef& def : FrameworkTables::All())
        g_db->CreateTable(def);
    ReportTables::CreateReportTables(g_db);
    CKvarData report = KvFuzz::SampleReport();
    report.nRowNum = kRows;
    report.nColNum = kColumns;
    report.FitArraysToCounts();
    QString error;
    if (!report.SaveAllToDatabase(1, QStringLiteral("1"), false, g_db, &error))
        KvFuzz::Fail(QStringLiteral("no report saved: ") + error);
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const int kind = in.Byte() % 3;
    CFuzzSink sink;
    CKvarData read; // the source as the report module reads it
    CBbSumTarget summed, expected;
    if (kind < 2) {
        const QString path = g_folder + (kind == 0 ? QStringLiteral("/source.JVQ") : QStringLiteral("/source.BSJ"));
        if (!KvFuzz::WriteFile(path, in.Rest()))
            KvFuzz::Fail(QStringLiteral("cannot write ") + path);
        QString error;
        const bool readable = read.ReadFile(path, false, &error);
        // A sheet is as large as its counts say: larger ones are not added here.
        if (qint64(read.nRowNum) * read.nColNum > kMostCells)
            return;
        CReportSource source;
        KV_FUZZ_CHECK(source.Load(path) == readable, QStringLiteral("read otherwise than the report"));
        KV_FUZZ_CHECK(sink.Count() == 0, sink.Last());
        if (!readable)
            return;
        for (QString& cell : read.arText)
            cell = kind == 0 ? ReportCellText::GetPlainPart(cell, ReportCellText::MotherText)
                             : ReportCellText::CleanPart(cell);
        ResetEmpty(summed, read.nRowNum, read.nColNum);
        summed.Add(source);
    } else {
        CDaoTransaction undo(g_db);
        InsertValues(in.Rest().toByteArray());
        read.nRowNum = kRows;
        read.nColNum = kColumns;
        QString error;
        KV_FUZZ_CHECK(read.LoadFromDatabase(1, QStringLiteral("1"), true, g_db, &error), error);
        ResetEmpty(summed, kRows, kColumns);
        summed.AddStored(g_db, 1, QStringLiteral("1"), kRows, kColumns);
    }
    CReportSource figures;
    figures.SetData(QStringLiteral("figures"), read.nRowNum, read.nColNum, read.arText);
    ResetEmpty(expected, read.nRowNum, read.nColNum);
    expected.Add(figures);
    KV_FUZZ_CHECK(summed.Values() == expected.Values(), QStringLiteral("a source adds otherwise than its figures"));
}
