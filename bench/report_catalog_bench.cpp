// The report catalogue's whole-report operations on a generated report
// (bench/support: one 60 x 20 report with 20 or 200 sub-tables) as the
// program does them, beside the least work that leaves the same rows:
//
//   renumbering: the report moved to number 2 in every report table and its
//   formula variables, vs one prepared UPDATE per table;
//   copying within the file: the report and its sub-tables copied to number
//   2 with the name prefixed, vs every row of the report read by prepared
//   SELECTs and written by prepared INSERTs;
//   deleting: vs one prepared DELETE per table.
//
// Each side runs in one transaction on its own copy of the same year file,
// made afresh for every run and not timed; the stored rows of both copies are
// compared after every run. Medians of 9 runs after a warm-up, the two sides
// taking turns.
//
//   report_catalog_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_report.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "report/engine/bb_catalog_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;
const char* const kTables[] = {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "report_catalog_bench: %s\n", what);
        std::exit(1);
    }
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every row of the report tables and KVVAR, sorted: what both sides must leave.
QStringList Rows(CDaoDatabase* db)
{
    QStringList rows;
    QStringList tables;
    for (const char* t : kTables)
        tables << QString::fromLatin1(t);
    tables << QStringLiteral("KVVAR");
    for (const QString& t : tables) {
        CDaoStatement st(db, QStringLiteral("SELECT * FROM %1").arg(t));
        while (st.Step()) {
            QString row = t;
            for (int i = 0; i < st.ColumnCount(); ++i)
                row += QLatin1Char('|') + st.ColumnText(i);
            rows << row;
        }
    }
    rows.sort();
    return rows;
}

// --- the raw side

struct Raw
{
    Raw(sqlite3* db, const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        Check(sqlite3_prepare_v2(db, utf8.constData(), -1, &st, nullptr) == SQLITE_OK, "prepare failed");
    }
    ~Raw() { sqlite3_finalize(st); }
    void Done()
    {
        Check(sqlite3_step(st) == SQLITE_DONE, "raw statement failed");
        sqlite3_reset(st);
    }
    sqlite3_stmt* st = nullptr;
};

void Exec(sqlite3* db, const char* sql)
{
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

// One statement per report table (its name in place of %1) and one for the
// report's formula variables, in one transaction.
void RawEachTable(sqlite3* db, const char* perTable, const char* variables)
{
    Exec(db, "BEGIN IMMEDIATE");
    for (const char* t : kTables) {
        Raw st(db, QString::fromLatin1(perTable).arg(QLatin1String(t)));
        st.Done();
    }
    Raw vars(db, QString::fromLatin1(variables));
    vars.Done();
    Exec(db, "COMMIT");
}

void RawRenumber(sqlite3* db)
{
    RawEachTable(db, "UPDATE %1 SET nNo = 2 WHERE nNo = 1", "UPDATE KVVAR SET nNo = 2 WHERE nSoft = 3 AND nNo = 1");
}

void RawDelete(sqlite3* db)
{
    RawEachTable(db, "DELETE FROM %1 WHERE nNo = 1", "DELETE FROM KVVAR WHERE nSoft = 3 AND nNo = 1");
}

// Copies every row of one table's report 1 as report 2; the name column
// (when given) of the rows without a sub-number gets the prefix.
void RawCopyTable(sqlite3* db, const QString& table, const QString& where, int nameColumn, int subColumn)
{
    Raw read(db, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
    const int columns = sqlite3_column_count(read.st);
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    Raw write(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))));
    const int nNoColumn = table == QLatin1String("KVVAR") ? 1 : 0;
    const QByteArray prefix = QStringLiteral("复件_").toUtf8();
    while (sqlite3_step(read.st) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            if (i == nNoColumn) {
                sqlite3_bind_int(write.st, i + 1, 2);
            } else if (i == nameColumn && (subColumn < 0 || sqlite3_column_bytes(read.st, subColumn) == 0)) {
                QByteArray name = prefix;
                name.append(reinterpret_cast<const char*>(sqlite3_column_text(read.st, i)),
                            sqlite3_column_bytes(read.st, i));
                sqlite3_bind_text(write.st, i + 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_value(write.st, i + 1, sqlite3_column_value(read.st, i));
            }
        }
        write.Done();
    }
}

void RawCopy(sqlite3* db)
{
    Exec(db, "BEGIN IMMEDIATE");
    for (const char* t : kTables) {
        const QString table = QString::fromLatin1(t);
        const bool named = table == QLatin1String("bbInfo") || table == QLatin1String("bbInfo7");
        RawCopyTable(db, table, QStringLiteral("nNo = 1"), named ? (table == QLatin1String("bbInfo") ? 1 : 2) : -1,
                     table == QLatin1String("bbInfo7") ? 1 : -1);
    }
    RawCopyTable(db, QStringLiteral("KVVAR"), QStringLiteral("nSoft = 3 AND nNo = 1"), -1, -1);
    Exec(db, "COMMIT");
}

// --- measuring

struct Operation
{
    const char* name;
    std::function<void(CDaoDatabase*)> program;
    std::function<void(sqlite3*)> raw;
};

struct Figures
{
    double program = 0;
    double raw = 0;
};

Figures Measure(const QString& folder, const QString& original, const Operation& op)
{
    std::vector<double> program, raw;
    const QString a = QDir(folder).filePath(QStringLiteral("program.chd"));
    const QString b = QDir(folder).filePath(QStringLiteral("raw.chd"));
    for (int run = 0; run <= kRuns; ++run) {
        QFile::remove(a);
        QFile::remove(b);
        Check(QFile::copy(original, a) && QFile::copy(original, b), "copy failed");
        CDaoDatabase dbA, dbB;
        dbA.Open(a);
        dbB.Open(b);
        auto t0 = Clock::now();
        op.program(&dbA);
        const double p = std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        op.raw(dbB.Handle());
        const double r = std::chrono::duration<double>(Clock::now() - t0).count();
        Check(Rows(&dbA) == Rows(&dbB), op.name);
        if (run > 0) {
            program.push_back(p);
            raw.push_back(r);
        }
    }
    return {Median(program), Median(raw)};
}

} // namespace

int main(int, char**)
{
    CRecordingSink quiet;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const Operation ops[] = {
        {"renumbering",
         [](CDaoDatabase* db) {
             CBbCatalogEntry old;
             Check(old.Load(1, QString(), db), "no report");
             CBbCatalogEntry moved = old;
             moved.nNo = 2;
             Check(moved.ApplyChange(old, db), "renumbering failed");
         },
         RawRenumber},
        {"copying within the file",
         [](CDaoDatabase* db) {
             int copy = 0;
             Check(CBbCatalogEntry::CopyReport(1, &copy, db, db) && copy == 2, "copying failed");
         },
         RawCopy},
        {"deleting",
         [](CDaoDatabase* db) { Check(CBbCatalogEntry::DeleteReport(1, QString(), db), "deleting failed"); },
         RawDelete},
    };
    std::printf("report of 60 x 20 cells, ms per operation, medians of %d runs\n", kRuns);
    std::printf("%-40s %10s %10s %8s\n", "", "program", "raw", "ratio");
    for (const Operation& op : ops) {
        Figures at[2];
        for (int k = 0; k < 2; ++k) {
            const int subTables = k == 0 ? 20 : 200;
            BenchReport::Spec spec;
            spec.subTables = subTables;
            const QString original = QDir(folder).filePath(QStringLiteral("catalog%1.chd").arg(subTables));
            if (!QFile::exists(original))
                BenchReport::WriteYearFile(original, spec);
            at[k] = Measure(folder, original, op);
            const QString what = QStringLiteral("%1, %2 sub-tables").arg(QLatin1String(op.name)).arg(subTables);
            std::printf("%-40s %10.3f %10.3f %7.2fx\n", what.toUtf8().constData(), at[k].program * 1e3,
                        at[k].raw * 1e3, at[k].program / at[k].raw);
        }
        std::printf("%-40s %10.2f (10 would be linear)\n", "  200 / 20 sub-tables, program", at[1].program / at[0].program);
    }
    return 0;
}
