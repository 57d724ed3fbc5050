// The consolidation program of a report: the text as a sheet keeps it (its
// settings split off and kept again) and read by the generator into the
// list of source references, as the consolidation does it, over the real
// folders and year files of a small tree: "总部" holding the open year
// file 2026 and 2025, "总部/分部" holding 2026 (its extension in capitals)
// and a damaged 2024. Folders outside the tree are answered as missing, so
// that a program naming "/" does not walk the machine's disk.
//
// Input: the program text (UTF-8), stored with its settings prefix as the
// sheet keeps it.
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "core/db/dao_database.h"
#include "core/schema/framework_tables.h"
#include "report/engine/bb_sum_generator.h"
#include "report/engine/bb_sum_sources.h"
#include "report/engine/report_tables.h"

#include <QDir>
#include <QSet>

#include <memory>

namespace {

// The disk sources of the program, inside the tree only.
class TreeSources final : public IBbSumSources
{
public:
    TreeSources(CDaoDatabase* openDb, const QString& openPath, const QString& root)
        : m_disk(openDb, openPath), m_root(root)
    {
    }
    QStringList FolderTree(const QString& folder) override
    {
        return Inside(folder) ? m_disk.FolderTree(folder) : QStringList();
    }
    QString FindFile(const QString& folder, const QString& name) override
    {
        return Inside(folder) ? m_disk.FindFile(folder, name) : QString();
    }
    bool OpenYearFile(const QString& path) override { return Inside(path) && m_disk.OpenYearFile(path); }
    QList<QPair<int, QString>> SubTables(qint64 from, qint64 to, const QString& pattern) override
    {
        return m_disk.SubTables(from, to, pattern);
    }

private:
    bool Inside(const QString& path) const
    {
        const QString clean = QDir::cleanPath(path);
        return clean == m_root || clean.startsWith(m_root + u'/');
    }

    CBbSumDiskSources m_disk;
    QString m_root;
};

CDaoDatabase* g_open = nullptr;
BbSumContext g_context;
QString g_root;

// A year file with report 1 (sub-tables "1", "2", "1\3") and report 12
// (sub-table "1").
void MakeYearFile(const QString& path)
{
    CDaoDatabase db;
    db.Create(path);
    for (const DaoTableDef& def : FrameworkTables::All())
        db.CreateTable(def);
    ReportTables::CreateReportTables(&db);
    CKvarData sheet = KvFuzz::SampleReport();
    QString error;
    for (const char* sub : {"1", "2", "1\\3"})
        if (!sheet.SaveAllToDatabase(1, QString::fromLatin1(sub), false, &db, &error))
            KvFuzz::Fail(QStringLiteral("no report saved: ") + error);
    if (!sheet.SaveAllToDatabase(12, QStringLiteral("1"), false, &db, &error))
        KvFuzz::Fail(QStringLiteral("no report saved: ") + error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    g_root = KvFuzz::FreshFolder(QStringLiteral("bb_sum"));
    const QString head = g_root + QStringLiteral("/总部"), branch = head + QStringLiteral("/分部");
    QDir().mkpath(branch);
    MakeYearFile(head + QStringLiteral("/2026.chd"));
    MakeYearFile(head + QStringLiteral("/2025.chd"));
    MakeYearFile(branch + QStringLiteral("/2026.CHD"));
    KvFuzz::WriteFile(branch + QStringLiteral("/2024.chd"), QByteArrayView("SQLite format 3\0damaged", 23));
    g_context.yearFile = head + QStringLiteral("/2026.chd");
    g_context.ext = QStringLiteral("chd");
    g_context.nNo = 1;
    g_context.sSubNo = QStringLiteral("1");
    g_open = new CDaoDatabase;
    g_open->Open(g_context.yearFile);
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    // The sheet keeps the settings and the program apart, and again.
    BbSumProgram::Settings settings;
    const QString program = BbSumProgram::SplitSettings(stored, &settings);
    KV_FUZZ_CHECK(settings.nScale >= 0 && settings.nScale <= 6 && settings.nDecimals >= 0 && settings.nDecimals <= 6,
                  QString());
    const QString kept = BbSumProgram::JoinSettings(settings, BbSumProgram::StoredForm(program, g_context.ext));
    BbSumProgram::Settings again;
    BbSumProgram::SplitSettings(kept, &again);
    KV_FUZZ_CHECK(again.nScale == settings.nScale && again.nDecimals == settings.nDecimals
                      && again.bClearTarget == settings.bClearTarget,
                  QStringLiteral("the settings are kept otherwise"));

    TreeSources sources(g_open, g_context.yearFile, g_root);
    CBbSumGenerator generator(sources, g_context);
    QStringList list;
    generator.Run(program, &list);
    QSet<QString> seen;
    for (const QString& entry : list) {
        KV_FUZZ_CHECK(!seen.contains(entry.toCaseFolded()), QStringLiteral("listed twice: ") + entry);
        seen.insert(entry.toCaseFolded());
    }
}
