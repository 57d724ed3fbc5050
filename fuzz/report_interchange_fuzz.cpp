// The reports' share of the interface-data import: the description text
// (its section "[报表]") and the report data files it names, read into a
// year file without reports, as the interface import builds a new year
// file. A refused or failed import leaves the year file's folder byte for
// byte as it was, and one refused for a line too long names a line of a
// data file that is; every report an import writes reads back as a sheet
// with its sub-tables, one stored value per cell.
//
// Input: the description file as the import reads it (GBK, up to the first
// NUL byte), then the data files "报表1.txt", "报表2.txt" and "报表3.txt"
// (bytes, each ended by a NUL byte).
#include "fuzz_support.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "core/text/gbk.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_interchange.h"
#include "report/engine/report_tables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

CDaoDatabase* g_db = nullptr;
QString g_yearFolder, g_path, g_dataFolder;
QByteArray g_made;
constexpr int kYear = 2026;
constexpr int kDataFiles = 3;

void PutYearFileBack()
{
    g_db->Close();
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(g_path + QLatin1String(suffix));
    if (!KvFuzz::WriteFile(g_path, g_made))
        KvFuzz::Fail(QStringLiteral("cannot write ") + g_path);
    g_db->Open(g_path);
}

// Whether a data file has a line of that number (counted as the import
// counts them) longer than the import reads.
bool HasLineTooLong(const QByteArray& bytes, qint64 number)
{
    qint64 line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes.at(i) != '\n' && bytes.at(i) != '\r')
            continue;
        if (line == number)
            return i - start > ReportInterchange::kMaxLineBytes;
        if (i + 1 < bytes.size() && bytes.at(i) == '\r' && bytes.at(i + 1) == '\n')
            ++i;
        ++line;
        start = i + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    g_yearFolder = KvFuzz::FreshFolder(QStringLiteral("report_interchange"));
    g_dataFolder = KvFuzz::FreshFolder(QStringLiteral("report_interchange-data"));
    g_path = g_yearFolder + QStringLiteral("/2026.chd");
    g_db = new CDaoDatabase;
    g_db->Create(g_path);
    for (const DaoTableDef& def : FrameworkTables::All())
        g_db->CreateTable(def);
    ReportTables::CreateReportTables(g_db);
    g_db->Close();
    g_made = KvFuzz::ReadFile(g_path);
    g_db->Open(g_path);
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    const QList<QByteArray> pieces = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    QString text = Gbk::Decode(pieces.value(0));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (int n = 1; n <= kDataFiles; ++n) {
        const QString file = QDir(g_dataFolder).filePath(QStringLiteral("报表%1.txt").arg(n));
        QFile::remove(file);
        if (n < pieces.size() && !KvFuzz::WriteFile(file, pieces.at(n)))
            KvFuzz::Fail(QStringLiteral("cannot write ") + file);
    }

    const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_yearFolder);
    QString error;
    ReportInterchange::ImportCounts counts;
    if (!ReportInterchange::Import(g_db, kYear, text, g_dataFolder, &error, &counts)) {
        KV_FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a message"));
        const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_yearFolder);
        KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
        static const QRegularExpression tooLong(QStringLiteral("报表(\\d)\\.txt”的第(\\d+)行长于"));
        const QRegularExpressionMatch named = tooLong.match(error);
        if (named.hasMatch())
            KV_FUZZ_CHECK(HasLineTooLong(pieces.value(named.captured(1).toInt()), named.captured(2).toLongLong()),
                          error);
        return;
    }
    KV_FUZZ_CHECK(DaoSelectLong(g_db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM bbInfo6 "
                                                     "GROUP BY nNo, sSubNo, nx, ny HAVING count(*) > 1)"))
                      == 0,
                  QStringLiteral("a cell stored twice"));
    // Every node imported reads back.
    QList<QPair<int, QString>> imported;
    {
        CDaoStatement nodes(g_db, QStringLiteral("SELECT nNo, sSubNo FROM bbInfo7 ORDER BY nNo, sSubNo"));
        while (nodes.Step())
            imported.append({int(nodes.ColumnInt(0)), nodes.ColumnText(1)});
    }
    for (const auto& [nNo, sub] : imported) {
        CKvarData sheet;
        KV_FUZZ_CHECK(sheet.LoadFromDatabase(nNo, sub, false, g_db, &error),
                      QStringLiteral("report %1/%2 imported, then unreadable: ").arg(nNo).arg(sub) + error);
    }
    if (!imported.isEmpty())
        PutYearFileBack();
}
