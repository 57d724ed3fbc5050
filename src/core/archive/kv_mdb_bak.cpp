/*
 * Dumps a database into one archive file: a header, a table count, then one record per table with
 * its column list, counts and rows. SaveArchive turns a database or archive error into a message
 * and a cancelled file, while WriteArchive and WriteTable do the writing. The archive has no
 * offsets or tags, so the order of the writes is the format, and ReadArchive and RestoreTable must
 * read in the same order.
 */
#include "core/archive/kv_mdb_bak.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak_support.h"
#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_writer.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"

#include <QDateTime>
#include <QSaveFile>

#include <sqlite3.h>

#include <memory>

namespace {

// True when 32-bit items can hold the whole column. The query counts the values that do not fit,
// and a NULL is one of them because its typeof is 'null': the values 1, 2, NULL give 1 and the
// column is refused, while an empty table gives 0 and passes.
bool FitsLong(CDaoDatabase* db, const QString& table, const QString& column)
{
    const QString c = DaoQuoteName(column);
    return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (typeof(%2) = 'integer' AND %2 BETWEEN "
                                            "-2147483648 AND 2147483647)")
                                 .arg(DaoQuoteName(table), c))
           == 0;
}

} // namespace

CKvMDBBak::CKvMDBBak() = default;

CKvMDBBak::CKvMDBBak(CDaoDatabase* db, TableCreator createTables)
    : m_sSign(QString::fromLatin1(TableDumpArchive::Signature()))
    , m_sSignRead(m_sSign)
    , m_nSoftNo(TableDumpArchive::SoftwareNumber)
    , m_pDB(db)
    , m_createTables(std::move(createTables))
{
    // With a table creator the list starts empty, and CheckTables then accepts an archive whatever
    // tables it lacks, until SetRequiredTables names some.
    if (!m_createTables)
        for (const DaoTableDef& def : FrameworkTables::All())
            m_requiredTables << def.name;
    if (db)
        m_sFileName = db->GetName();
    // Without an application the year stays 0, and modes 1 and 2 of LoadArchive compare the file's
    // year with this member.
    if (CKvApp* app = KvApp()) {
        CKvEnv& env = app->GetEnv();
        m_nYear = env.GetYear();
        m_sUnitName = env.GetUnitName();
        m_sOperator = QStringLiteral("%1(%2)").arg(env.GetOperatorName(), env.GetOperatorNo());
    }
    const QDateTime now = QDateTime::currentDateTime();
    m_sTime = QStringLiteral("%1年%2月%3\t日%4时%5分")
                  .arg(now.date().year())
                  .arg(now.date().month())
                  .arg(now.date().day())
                  .arg(now.time().hour())
                  .arg(now.time().minute());
}

bool CKvMDBBak::ListTables(QStringList& names)
{
    names.clear();
    // No open database is no error here: the list is just empty, so ReadArchive can still read a
    // header.
    if (!m_pDB || !m_pDB->IsOpen())
        return true;
    for (const QString& n : m_pDB->GetTableNames())
        if (KvMDBBakSupport::IsPlainTable(n))
            names << n;
    // Each hit moves to index 0, so these names stand in reverse of the final order. A, SysTab,
    // KvReportSQL becomes KvReportSQL, A, SysTab and then SysTab, KvReportSQL, A.
    static const char* const front[] = {"KvReportSQL", "SysCsTab", "SysTab"};
    for (const char* name : front) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                names.move(i, 0);
                break;
            }
        }
    }
    return true;
}

bool CKvMDBBak::SaveArchive(const QString& path)
{
    // The archive goes to a file beside the path that replaces it only when
    // complete, so a failed backup never destroys the previous one.
    QSaveFile file(path);
    if (!m_pDB || !m_pDB->IsOpen() || !file.open(QIODevice::WriteOnly)) {
        KvMessageBox(KvMDBBakSupport::InvalidFileName(), MsgIcon::Warning);
        return false;
    }
    bool ok = false;
    try {
        CTableDumpWriter ar(&file);
        ok = WriteArchive(ar);
        // Flush belongs inside the try: an error it throws must cancel the file before commit can
        // replace the old archive.
        if (ok)
            ar.Flush();
    } catch (const CDaoException&) {
        file.cancelWriting();
        KvMessageBox(KvMDBBakSupport::FailedToSave(), MsgIcon::Warning);
        return false;
    } catch (const CTableDumpError&) {
        file.cancelWriting();
        KvMessageBox(KvMDBBakSupport::FailedToSave(), MsgIcon::Warning);
        return false;
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        KvMessageBox(KvMDBBakSupport::FailedToSave(), MsgIcon::Warning);
        return false;
    }
    return true;
}

bool CKvMDBBak::WriteArchive(CTableDumpWriter& ar)
{
    QStringList tables;
    ListTables(tables);
    // One read transaction: every row count matches the rows that follow it.
    CDaoTransaction snapshot(m_pDB);
    ar.WriteTextBytes(TableDumpArchive::Signature());
    ar.WriteText(m_sFileName);
    ar.WriteLong(m_nSoftNo);
    ar.WriteLong(m_nYear);
    ar.WriteText(m_sUnitName);
    ar.WriteText(m_sOperator);
    ar.WriteText(m_sTime);
    // The reader expects exactly this many table records. WriteTable writes none for a system
    // table, which is why ListTables has to leave those out of the count.
    ar.WriteLong(qint32(tables.size()));
    for (const QString& table : tables)
        if (!WriteTable(table, ar))
            return false;
    return true;
}

bool CKvMDBBak::WriteTable(const QString& table, CTableDumpWriter& ar)
{
    if (!m_pDB->TableExists(table))
        return false;
    if (!KvMDBBakSupport::IsPlainTable(table))
        return true;
    const QList<DaoFieldDef> fields = m_pDB->GetFields(table);
    if (fields.isEmpty()) {
        KvMessageBox(table + QStringLiteral("表中无表栏，备份失败！"), MsgIcon::Error);
        return false;
    }
    // Columns are grouped by item type, not kept in table order: a Long, b Text, c Double become
    // a,c,b with the counts 1, 1, 1. RestoreTable tells a column's group from its position and
    // these counts alone.
    QStringList longs, doubles, texts;
    for (const DaoFieldDef& f : fields) {
        switch (f.type) {
        case DaoFieldType::Integer:
        case DaoFieldType::Long:
            // A 32-bit item holds the column only when every value is a
            // 32-bit integer; otherwise the column goes with the doubles,
            // which carry NULL, reals and wider integers exactly.
            (FitsLong(m_pDB, table, f.name) ? longs : doubles) << f.name;
            break;
        case DaoFieldType::Double:
            doubles << f.name;
            break;
        case DaoFieldType::Text:
            texts << f.name;
            break;
        default:
            KvMessageBox(table + QStringLiteral("表中有无效的栏，备份失败！"), MsgIcon::Error);
            return false;
        }
    }
    const QStringList columns = longs + doubles + texts;
    const int nL = int(longs.size()), nD = int(doubles.size()), nT = int(texts.size());

    ar.WriteText(table + QLatin1Char('(') + columns.join(QLatin1Char(',')) + QLatin1Char(')'));
    ar.WriteLong(qint32(fields.size()));
    ar.WriteLong(nL);
    ar.WriteLong(nD);
    ar.WriteLong(nT);
    const long count = DaoSelectLong(m_pDB, QStringLiteral("SELECT COUNT(*) FROM ") + DaoQuoteName(table));
    ar.WriteLong(qint32(count));

    QStringList quoted;
    for (const QString& c : columns)
        quoted << DaoQuoteName(c);
    std::unique_ptr<CDaoStatement> st;
    try {
        st = std::make_unique<CDaoStatement>(
            m_pDB->Handle(),
            QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), DaoQuoteName(table)));
    } catch (const CDaoException&) {
        KvMessageBox(table + QStringLiteral("表中的记录行无法打开，备份失败！"), MsgIcon::Error);
        return false;
    }

    sqlite3_stmt* h = st->Handle();
    long rows = 0;
    while (st->Step()) {
        int col = 0;
        for (int i = 0; i < nL; ++i, ++col)
            ar.WriteLong(sqlite3_column_int(h, col));
        for (int i = 0; i < nD; ++i, ++col) {
            // sqlite3_column_double gives 0.0 for NULL, so the type is tested first to keep null
            // apart from a real zero.
            if (sqlite3_column_type(h, col) == SQLITE_NULL)
                ar.WriteDouble(TableDumpArchive::NullDouble);
            else
                ar.WriteDouble(sqlite3_column_double(h, col));
        }
        for (int i = 0; i < nT; ++i, ++col) {
            if (sqlite3_column_type(h, col) == SQLITE_NULL) {
                ar.WriteNullText();
                continue;
            }
            // The text is fetched before its byte count, so that the count belongs to the UTF-8
            // form.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(h, col));
            // Trailing blanks are part of the value and go into the archive.
            const int n = p ? sqlite3_column_bytes(h, col) : 0;
            if (TableDumpArchive::IsAscii(QByteArrayView(p, n)))
                ar.WriteTextBytes(p, n);
            else
                ar.WriteText(QString::fromUtf8(p, n));
        }
        ++rows;
    }
    // The count already stands in the archive ahead of the rows. With a wrong one the reader would
    // take row bytes for the next table, so the throw makes SaveArchive cancel the file.
    if (rows != count)
        throw CTableDumpError(table + QStringLiteral("表的记录行数与读出的行数不符！"));
    return true;
}
