/*
 * Gives the formula tests their surroundings: a temporary folder with an open year file and a
 * closed account book, a fake session pointing at the year file, and a report reader that serves
 * reports from memory. Eval runs one formula and gathers what it left behind. A fixture that
 * overrides SetUp calls the base version first, since that creates the files.
 */
#pragma once

#include "core/db/dao_database.h"
#include "fake_fetch_session.h"
#include "formula/caculate_child.h"
#include "formula/fetch_session.h"
#include "formula/report_data.h"
#include "temp_dir.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

// Reports kept in memory by reference; counts how often each is read.
struct FakeReports
{
    struct Report
    {
        int rows = 0;
        int cols = 0;
        QStringList cells;
    };
    QHash<QString, Report> byRef;
    // Tries for an unknown reference are counted too.
    QHash<QString, int> reads;
};

class FakeReportData : public IReportData
{
public:
    explicit FakeReportData(FakeReports* store) : m_store(store) {}
    bool ReadFile(const QString& path) override { return Take(path); }
    bool LoadByReference(const QString& reference) override { return Take(reference); }
    int RowCount() const override { return m_report.rows; }
    int ColumnCount() const override { return m_report.cols; }
    QStringList CellTexts() const override { return m_report.cells; }

private:
    // Both ways of loading end here. A miss returns false and leaves the report loaded before in
    // place.
    bool Take(const QString& ref)
    {
        m_store->reads[ref]++;
        auto it = m_store->byRef.find(ref);
        if (it == m_store->byRef.end())
            return false;
        m_report = *it;
        return true;
    }
    // Not owned; the store has to outlive the reader.
    FakeReports* m_store;
    FakeReports::Report m_report;
};

// Installs the fake report reader while it lives.
struct FakeReportReader
{
    FakeReportReader()
    {
        // The factory keeps this pointer, so the object must stay where it was built until the
        // destructor takes the factory out again.
        SetReportDataFactory([this] { return std::make_unique<FakeReportData>(&reports); });
    }
    ~FakeReportReader() { SetReportDataFactory({}); }
    FakeReports reports;
};

// A year file with SYSTAB and a small table, and a second data file (an
// accounting book) in the same folder.
// One formula evaluated: whether it succeeded, its value, its type and the
// error code.
namespace fetch_test {

struct Result
{
    bool ok = false;
    QString value;
    int type = 0;
    int code = 0;
};

inline Result Eval(CCaculateChild& calc, const QString& formula)
{
    Result r;
    r.ok = calc.Evaluate(&r.value, &r.type, formula);
    // Read at once, before another evaluation on the same calc can change it.
    r.code = calc.ErrorCode();
    return r;
}

} // namespace fetch_test

class FetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        yearPath = dir.file(QStringLiteral("2001.chd"));
        yearDb.Create(yearPath);
        MakeSysTab(&yearDb, QStringLiteral("年度单位"), QStringLiteral("K01"), QStringLiteral("T01"));
        yearDb.Execute(QStringLiteral("CREATE TABLE P3 (KNO TEXT, My DOUBLE)"));
        // The tests count on these values: 3 rows, a sum of 3.75 and two amounts above 0.
        yearDb.Execute(QStringLiteral("INSERT INTO P3 VALUES ('01', 1.5), ('02', 2.25), ('03', 0)"));
        bookPath = dir.file(QStringLiteral("2001.CWD"));
        CDaoDatabase book;
        book.Create(bookPath);
        MakeSysTab(&book, QStringLiteral("账簿单位"), QStringLiteral("KJ2"), QStringLiteral("T2"));
        book.Close();
        session.db = &yearDb;
    }

    static void MakeSysTab(CDaoDatabase* db, const QString& na, const QString& kj, const QString& t1)
    {
        db->Execute(QStringLiteral("CREATE TABLE SYSTAB (NA TEXT, KJ TEXT, T1 TEXT)"));
        // Two blanks are added to the name on purpose; tests expect it back without them.
        db->Execute(QStringLiteral("INSERT INTO SYSTAB VALUES (?, ?, ?)"), {na + QStringLiteral("  "), kj, t1});
    }

    // Declared first and so destroyed last, after yearDb and the session that points to it.
    TempDir dir;
    QString yearPath;
    QString bookPath;
    CDaoDatabase yearDb;
    FakeFetchSession session;
};
