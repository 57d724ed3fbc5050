// The report tables of a year file: rows put into them are read as the
// report window and the formula engine read a report (the whole report, a
// sub-table with it or its values alone, or by a database reference). A
// refused report leaves the sheet as it was; a report that reads is saved
// again in one transaction and reads back as the same sheet. Each input
// runs inside a transaction rolled back after it.
//
// Input: a switch byte (bits 0-1: 0 the report, 1 the report with
// sub-table "1", 2 the values of sub-table "1" alone, 3 by the reference
// "1/1"), then one row a line: a table byte (bbInfo to bbInfo7, then KVVAR),
// the values of its columns in stored order separated by tabs (an integer
// where the text is one, null where it is empty).
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"
#include "report/engine/report_tables.h"

#include <QList>
#include <QVariant>

namespace {
CDaoDatabase* g_db = nullptr;
QList<DaoTableDef> g_tables;
constexpr int kReport = 1;
// Sheets with more grid points than this are not read here: the year file
// holds only their counts, and the sheet is as large as they say.
constexpr qint64 kMostPoints = qint64(1) << 16;
// A save writes one row per row height and column width, whatever the
// input held: taller or wider sheets are read, not saved again here.
constexpr int kMostSizes = 4096;

QVariant ValueOf(const QByteArray& field)
{
    if (field.isEmpty())
        return QVariant();
    const QString text = QString::fromUtf8(field);
    bool number = false;
    const qlonglong n = text.toLongLong(&number);
    return number ? QVariant(n) : QVariant(text);
}

void InsertRow(const QByteArray& line)
{
    if (line.isEmpty())
        return;
    const DaoTableDef& table = g_tables[uchar(line[0]) % g_tables.size()];
    const QList<QByteArray> fields = line.mid(1).split('\t');
    QStringList names, marks;
    QVariantList values;
    for (qsizetype i = 0; i < fields.size() && i < table.fields.size(); ++i) {
        names.append(table.fields[i].name);
        marks.append(QStringLiteral("?"));
        values.append(ValueOf(fields[i]));
    }
    try {
        g_db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table.name, names.join(u','), marks.join(u',')),
                      values);
    } catch (const CDaoException&) {
        // a value too wide for its column is never stored
    }
}

bool TooLarge()
{
    CDaoStatement st(g_db, QStringLiteral("SELECT nRowNum, nColNum FROM bbInfo WHERE nNo = ?"));
    st.Bind({kReport});
    if (!st.Step())
        return false;
    const qint64 rows = st.ColumnInt(0), columns = st.ColumnInt(1);
    if (rows < 0 || columns < 0 || rows >= CKvarData::kMaxPoints || columns >= CKvarData::kMaxPoints)
        return false; // refused as damaged
    const qint64 points = (rows + 1) * (columns + 1);
    return points > kMostPoints && points <= CKvarData::kMaxPoints;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    // Every save digests the passwords kept as typed and every check reads
    // the digests: made at the lowest cost, they are read by the same steps
    // as the program's own.
    COperator::SetDigestCost(1);
    g_db = new CDaoDatabase;
    g_db->Create(KvFuzz::FreshFolder(QStringLiteral("report_db")) + QStringLiteral("/2026.chd"));
    for (const DaoTableDef& def : FrameworkTables::All())
        g_db->CreateTable(def);
    ReportTables::CreateReportTables(g_db);
    g_tables = ReportTables::All();
    g_tables.append(FrameworkTables::KvVar());
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const int mode = in.Byte() & 3;
    CFuzzSink sink;
    CDaoTransaction undo(g_db);
    for (const QByteArray& line : in.Rest().toByteArray().split('\n'))
        InsertRow(line);
    if (TooLarge())
        return;

    // A sheet without variables: the stored ones are added to the sheet's.
    CKvarData sample = KvFuzz::SampleReport();
    sample.vars = CFormulaVarSet();
    CKvarData sheet = sample;
    if (mode == 3) {
        if (!sheet.LoadByReference(QStringLiteral("%1/1").arg(kReport), g_db))
            KV_FUZZ_CHECK(KvFuzz::SameReport(sheet, sample), QStringLiteral("a refused report changed the sheet"));
        return;
    }
    const QString sub = mode == 0 ? QString() : QStringLiteral("1");
    const bool valuesOnly = mode == 2;
    QString error;
    if (!sheet.LoadFromDatabase(kReport, sub, valuesOnly, g_db, &error)) {
        KV_FUZZ_CHECK(KvFuzz::SameReport(sheet, sample), QStringLiteral("a refused report changed the sheet"));
        return;
    }
    KV_FUZZ_CHECK(sink.Count() == 0, sink.Last());
    if (valuesOnly || sheet.nRowNum + sheet.nColNum > kMostSizes)
        return;
    if (!sheet.SaveAllToDatabase(kReport, sub, false, g_db, &error))
        return; // a part too wide for its column is refused
    CKvarData again = sample;
    KV_FUZZ_CHECK(again.LoadFromDatabase(kReport, sub, false, g_db, &error), error);
    KV_FUZZ_CHECK(KvFuzz::SameAfterSave(sheet, again), QStringLiteral("the report reads back otherwise"));
}
