// Sends a generated report (bench/support: one 60 x 20 report with its 20 or
// 200 sub-tables) through a report data file and loads it back under number
// 2, as the report tree's "导出报表" and "载入报表" do, beside the least
// work that gives the same rows:
//
//   program: the export list of the report and every sub-table written into
//   an exchange database and packed into the file; the file unpacked into a
//   fresh exchange database and every row loaded under its submission
//   number (2, 2\1, 2\2, ...), each target in its own transaction;
//   raw: the same rows copied with INSERT ... SELECT into an exchange
//   database made from the year file's schema text, the same archive
//   written and read (the table-dump writer and reader), and the rows copied
//   into the year file under the new number in one transaction.
//
// Each side works on its own copy of the year file; the rows of report 2
// are compared after the runs. Medians of 7 runs after a warm-up, the two
// sides taking turns.
//
//   report_exchange_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_report.h"
#include "bench_timing.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_exchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 7;
const QString kUnit = QStringLiteral("总部");
const char* const kReportTables[] = {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5"};

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "report_exchange_bench: %s\n", what);
        std::exit(1);
    }
}

// --- as the program does it

void ProgramRun(CDaoDatabase* year, const BenchReport::Spec& spec, const QString& file)
{
    {
        CBbExchange out(CBbExchange::Export, year);
        out.unit = kUnit;
        Check(out.AddReport(spec.nNo, QString()) == 0, "report not listed");
        out.rows[0].target = QStringLiteral("2");
        for (int s = 0; s < spec.subTables; ++s) {
            const int row = out.AddReport(spec.nNo, BenchReport::SubNo(s));
            Check(row > 0, "sub-table not listed");
            out.rows[row].target = QStringLiteral("2\\") + BenchReport::SubNo(s);
        }
        Check(out.ExportTo(file), "export failed");
    }
    CBbExchange in(CBbExchange::Load, year);
    Check(in.OpenFile(file), "file not opened");
    Check(in.rows.size() == spec.subTables + 1, "rows missing from the file");
    Check(in.LoadReports(), "load failed");
}

// --- raw

struct Raw
{
    QStringList schema;                  // CREATE TABLE statements of a year file
    QHash<QString, QStringList> columns; // the columns of the report tables and KVVAR
};

void Exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "report_exchange_bench: %s\n%s\n", error, qPrintable(sql));
        std::exit(1);
    }
}

sqlite3* OpenRaw(const QString& path)
{
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK, "raw open failed");
    return db;
}

QString Quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The columns of a table with nNo given as a value.
QString ColumnsWithNumber(const Raw& raw, const char* table, int nNo)
{
    QStringList out = raw.columns.value(QLatin1String(table));
    out.replaceInStrings(QRegularExpression(QStringLiteral("^nNo$")), QString::number(nNo));
    return out.join(u',');
}

void RawRun(const Raw& raw, const QString& yearPath, const BenchReport::Spec& spec, const QString& file)
{
    QTemporaryDir folder;
    const QString sent = folder.filePath(QStringLiteral("sent.db"));
    {
        sqlite3* ex = OpenRaw(sent);
        Exec(ex, QStringLiteral("BEGIN"));
        for (const QString& create : raw.schema)
            Exec(ex, create);
        Exec(ex, QStringLiteral("ATTACH %1 AS y").arg(Quoted(yearPath)));
        for (const char* table : kReportTables)
            Exec(ex, QStringLiteral("INSERT INTO %1 SELECT * FROM y.%1 WHERE nNo = %2").arg(QLatin1String(table)).arg(spec.nNo));
        Exec(ex, QStringLiteral("INSERT INTO bbInfo6 SELECT * FROM y.bbInfo6 WHERE nNo = %1").arg(spec.nNo));
        Exec(ex, QStringLiteral("INSERT INTO bbInfo7 SELECT * FROM y.bbInfo7 WHERE nNo = %1").arg(spec.nNo));
        Exec(ex, QStringLiteral("INSERT INTO KVVAR SELECT * FROM y.KVVAR WHERE nSoft = 3 AND nNo = %1").arg(spec.nNo));
        Exec(ex, QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9010, 2, '上报表单位名称', %1)")
                     .arg(Quoted(kUnit)));
        Exec(ex, QStringLiteral("COMMIT"));
        Exec(ex, QStringLiteral("DETACH y"));
        sqlite3_close(ex);
        CDaoDatabase db;
        db.Open(sent);
        Check(CKvMDBBak(&db).SaveArchive(file), "raw archive not written");
    }
    const QString received = folder.filePath(QStringLiteral("received.db"));
    {
        CDaoDatabase db;
        db.Create(received);
        CKvMDBBak archive(&db, [&raw](CDaoDatabase* fresh) {
            CDaoTransaction tr(fresh);
            for (const QString& create : raw.schema)
                fresh->Execute(create);
            tr.Commit();
        });
        Check(archive.LoadArchive(file, CKvMDBBak::RestoreUnchecked), "raw archive not read");
    }
    sqlite3* year = OpenRaw(yearPath);
    Exec(year, QStringLiteral("ATTACH %1 AS x").arg(Quoted(received)));
    Exec(year, QStringLiteral("BEGIN IMMEDIATE"));
    for (const char* table : kReportTables) {
        Exec(year, QStringLiteral("DELETE FROM %1 WHERE nNo = 2").arg(QLatin1String(table)));
        Exec(year, QStringLiteral("INSERT INTO %1 SELECT %2 FROM x.%1 WHERE nNo = %3")
                       .arg(QLatin1String(table), ColumnsWithNumber(raw, table, 2))
                       .arg(spec.nNo));
    }
    Exec(year, QStringLiteral("DELETE FROM KVVAR WHERE nSoft = 3 AND nNo = 2"));
    Exec(year, QStringLiteral("INSERT INTO KVVAR SELECT %1 FROM x.KVVAR WHERE nSoft = 3 AND nNo = %2")
                   .arg(ColumnsWithNumber(raw, "KVVAR", 2))
                   .arg(spec.nNo));
    Exec(year, QStringLiteral("DELETE FROM bbInfo6 WHERE nNo = 2"));
    Exec(year, QStringLiteral("INSERT INTO bbInfo6 SELECT 2, sSubNo, nx, ny, sValue FROM x.bbInfo6 WHERE nNo = %1")
                   .arg(spec.nNo));
    Exec(year, QStringLiteral("DELETE FROM bbInfo7 WHERE nNo = 2"));
    Exec(year, QStringLiteral("INSERT INTO bbInfo7 SELECT 2, sSubNo, CASE WHEN sSubNo = '' THEN sNa ELSE %1 END, '' "
                              "FROM x.bbInfo7 WHERE nNo = %2")
                   .arg(Quoted(kUnit))
                   .arg(spec.nNo));
    Exec(year, QStringLiteral("COMMIT"));
    Exec(year, QStringLiteral("DETACH x"));
    sqlite3_close(year);
}

Raw ReadSchema(CDaoDatabase* db)
{
    Raw raw;
    CDaoStatement st(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                                        "'sqlite_%' ORDER BY type DESC, name"));
    while (st.Step())
        raw.schema << st.ColumnText(0);
    for (const char* table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "KVVAR"}) {
        CDaoStatement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.Bind({QString::fromLatin1(table)});
        while (info.Step())
            raw.columns[QLatin1String(table)] << info.ColumnText(0);
    }
    return raw;
}

// Report 2's rows in every report table and its variables.
QStringList ReportRows(CDaoDatabase* db)
{
    QStringList rows;
    for (const char* table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"}) {
        CDaoStatement st(db, QStringLiteral("SELECT * FROM %1 WHERE nNo = 2").arg(QLatin1String(table)));
        while (st.Step()) {
            QString row = QLatin1String(table);
            for (int i = 0; i < st.ColumnCount(); ++i)
                row += u'|' + st.ColumnText(i).trimmed();
            rows << row;
        }
    }
    CDaoStatement vars(db, QStringLiteral("SELECT SVAR, SEXP, SNOTE, NTYPE FROM KVVAR WHERE nSoft = 3 AND nNo = 2 "
                                          "ORDER BY SVAR"));
    while (vars.Step())
        rows << vars.ColumnText(0) + u'|' + vars.ColumnText(1) + u'|' + vars.ColumnText(2) + u'|' + vars.ColumnText(3);
    rows.sort();
    return rows;
}

struct Figures
{
    double program = 0, raw = 0;
};

Figures Measure(const QString& folder, int subTables)
{
    BenchReport::Spec spec;
    spec.subTables = subTables;
    const QString programYear = QDir(folder).filePath(QStringLiteral("exchange_program_%1.chd").arg(subTables));
    const QString rawYear = QDir(folder).filePath(QStringLiteral("exchange_raw_%1.chd").arg(subTables));
    QFile::remove(programYear);
    QFile::remove(rawYear);
    BenchReport::WriteYearFile(programYear, spec);
    Check(QFile::copy(programYear, rawYear), "year file not copied");
    const QString programFile = QDir(folder).filePath(QStringLiteral("program_%1.bbdata").arg(subTables));
    const QString rawFile = QDir(folder).filePath(QStringLiteral("raw_%1.bbdata").arg(subTables));

    CDaoDatabase year;
    year.Open(programYear);
    const Raw raw = ReadSchema(&year);
    // The first load makes report 2, so that every timed run replaces the
    // report and its sub-tables.
    ProgramRun(&year, spec, programFile);
    RawRun(raw, rawYear, spec, rawFile);
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = BenchTiming::Clock::now();
        ProgramRun(&year, spec, programFile);
        a.push_back(BenchTiming::Since(t0));
        t0 = BenchTiming::Clock::now();
        RawRun(raw, rawYear, spec, rawFile);
        b.push_back(BenchTiming::Since(t0));
    }
    CDaoDatabase rawDb;
    rawDb.Open(rawYear);
    const QStringList programRows = ReportRows(&year), rawRows = ReportRows(&rawDb);
    // Every sub-table value is a row of report 2 (cells showing a mother text hold none).
    qsizetype values = 0;
    for (int s = 0; s < subTables; ++s)
        for (const QString& value : BenchReport::MakeValues(spec, s))
            values += value.isEmpty() ? 0 : 1;
    Check(programRows.size() > values, "report 2 not loaded");
    Check(programRows == rawRows, "the two sides' report 2 differ");
    return {BenchTiming::Median(a), BenchTiming::Median(b)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    CKvApp app;
    auto reports = std::make_unique<CBbDataType>();
    reports->m_nModuleId = CBbDataType::kModuleId;
    app.AddDataType(std::move(reports));
    SetKvApp(&app);
    CRecordingSink sink; // the program's messages, unseen

    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    std::printf("report exchange: export and load back under a new number (median of %d runs)\n", kRuns);
    std::printf("%-14s %12s %12s %8s\n", "sub-tables", "program s", "raw s", "ratio");
    Figures small{}, large{};
    for (int n : {20, 200}) {
        const Figures f = Measure(folder, n);
        std::printf("%-14d %12.3f %12.3f %8.2f\n", n, f.program, f.raw, f.program / f.raw);
        (n == 20 ? small : large) = f;
    }
    std::printf("growth 20 -> 200 sub-tables: program %.1fx, raw %.1fx (linear: 10x)\n", large.program / small.program,
                large.raw / small.raw);
    SetKvApp(nullptr);
    return 0;
}
