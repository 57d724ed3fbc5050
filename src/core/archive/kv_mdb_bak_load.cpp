/*
 * Reads a table-dump archive back, as far as the load mode asks. LoadArchive supplies the file's
 * bytes to a CTableDumpReader, ReadArchive takes signature and header in the order they were
 * written, and Rebuild fills a scratch database through one RestoreTable call per record before
 * copying it over the open one. An error thrown on the way ends in LoadArchive as a single message
 * and false; the plain false returns either have shown their own message or are silent refusals,
 * such as a wrong signature or year.
 */
#include "core/archive/kv_mdb_bak.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak_support.h"
#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_reader.h"
#include "core/db/dao_backup.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/scratch_file.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <cmath>

namespace {

// Whether a column of that type may take the values of an archive group.
bool FitsGroup(DaoFieldType type, int group)
{
    // Group 0 holds longs, 1 doubles, 2 texts, as RestoreTable numbers them. A Double column may
    // take longs because a double holds every 32-bit integer exactly.
    switch (group) {
    case 0: return type == DaoFieldType::Integer || type == DaoFieldType::Long || type == DaoFieldType::Double;
    // Integer columns whose values do not all fit 32 bits are archived as
    // doubles.
    case 1: return type == DaoFieldType::Double || type == DaoFieldType::Integer || type == DaoFieldType::Long;
    default: return type == DaoFieldType::Text;
    }
}

[[noreturn]] void BadTableRecord()
{
    throw CTableDumpError(QStringLiteral("备份文件中的表栏清单与数据表不符！"));
}

} // namespace

bool CKvMDBBak::LoadArchive(const QString& path, int mode)
{
    if (mode < SignatureOnly || mode > RestoreUnchecked)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KvMessageBox(KvMDBBakSupport::FailedToOpen(), MsgIcon::Warning);
        return false;
    }
    // An empty file is no archive; only a rebuild without checks accepts it,
    // changing nothing.
    const qint64 size = file.size();
    if (size == 0)
        return mode == RestoreUnchecked;

    // The reader keeps a bare pointer into this buffer or the mapping, and RestoreTable binds
    // texts straight from it, so file and copy must outlive the reader.
    QByteArray copy;
    const char* data = nullptr;
    if (mode == SignatureOnly) {
        copy = file.read(15);
        data = copy.constData();
    } else if (uchar* mapped = file.map(0, size)) {
        data = reinterpret_cast<const char*>(mapped);
    } else {
        copy = file.readAll();
        if (copy.size() != size) {
            KvMessageBox(KvMDBBakSupport::FailedToOpen(), MsgIcon::Warning);
            return false;
        }
        data = copy.constData();
    }
    try {
        CTableDumpReader ar(data, mode == SignatureOnly ? copy.size() : size);
        return ReadArchive(mode, ar);
    } catch (const CTableDumpError&) {
    } catch (const CDaoException&) {
    }
    KvMessageBox(KvMDBBakSupport::FailedToOpen(), MsgIcon::Warning);
    return false;
}

bool CKvMDBBak::ReadArchive(int mode, CTableDumpReader& ar)
{
    if (mode == SignatureOnly) {
        // The signature is stored as a text: one length byte, 9, and then nine bytes, so it ends
        // within the first ten and 15 are enough. It contains no zero byte, so cutting at the
        // first zero cannot split it.
        const QByteArray head = ar.ReadRaw(15);
        if (head.size() < 9)
            return false;
        const qsizetype zero = head.indexOf('\0');
        return head.left(zero < 0 ? head.size() : zero).contains(TableDumpArchive::Signature());
    }

    QStringList tables;
    ListTables(tables);
    const qsizetype plainTables = tables.size();

    const QByteArray sign = ar.ReadTextBytes();
    m_sSignRead = QString::fromLatin1(sign);
    if (sign != TableDumpArchive::Signature())
        return false;
    // The header goes into locals first, so a refused or truncated one leaves the members as they
    // were, apart from m_sSignRead. After RestoreUnchecked m_nYear holds the file's year, and
    // later checks on this object compare with that.
    const QString fileName = ar.ReadText();
    const qint32 softNo = ar.ReadLong();
    if (mode != RestoreUnchecked && softNo != TableDumpArchive::SoftwareNumber)
        return false;
    const qint32 year = ar.ReadLong();
    if (mode != RestoreUnchecked && year != m_nYear)
        return false;
    const QString unitName = ar.ReadText();
    const QString operatorText = ar.ReadText();
    const QString timeText = ar.ReadText();
    m_sFileName = fileName;
    m_nSoftNo = softNo;
    m_nYear = year;
    m_sUnitName = unitName;
    m_sOperator = operatorText;
    m_sTime = timeText;
    if (mode == HeaderOnly)
        return true;

    const qint32 count = ar.ReadLong();
    // Refuses an absurd count before the user is asked or anything is built: with 100 bytes left
    // and at least 21 per record, 100 / 21 allows 4 tables at most.
    ar.RequireItems(count, TableDumpArchive::MinTableRecordBytes);
    if (mode == Restore && count != plainTables
        && KvMessageBox(QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"),
                        MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return false;
    return Rebuild(ar, count);
}

bool CKvMDBBak::Rebuild(CTableDumpReader& ar, qint32 tableCount)
{
    if (!m_pDB || !m_pDB->IsOpen())
        throw CTableDumpError(QStringLiteral("数据库未打开！"));
    TableCreator create = m_createTables;
    if (!create && KvApp())
        create = [](CDaoDatabase* db) { KvApp()->CreateYearFileTables(db); };
    if (!create)
        throw CTableDumpError(QStringLiteral("没有建表操作！"));

    // The new database is built beside the old file and copied into it only
    // when every row went in; until then the old file stays as it was.
    const CScratchFile scratch(m_pDB->GetName() + QLatin1Char('.'));
    // Declared after scratch, with the closing guard after both, so the database is closed before
    // the scratch object is destroyed.
    CDaoDatabase fresh;
    try {
        fresh.Create(scratch.Path());
    } catch (const CDaoException&) {
        KvMessageBox(QStringLiteral("创建当前年度数据文件失败！"), MsgIcon::Error);
        return false;
    }
    const auto closeTemp = qScopeGuard([&] { fresh.Close(); });

    create(&fresh);
    QStringList restored;
    {
        // One transaction spans all tables. Its block ends before the checks and the copy, which
        // therefore work on committed rows.
        CDaoTransaction tr(&fresh);
        for (qint32 i = 0; i < tableCount; ++i) {
            QString table;
            if (!RestoreTable(ar, &fresh, &table))
                return false;
            // RestoreTable reports the database's own spelling of the name. A repeat shows only
            // after its rows went in, but they reached no more than the scratch database.
            if (restored.contains(table, Qt::CaseInsensitive)) {
                KvMessageBox(QStringLiteral("备份件中的数据表“%1”出现了不止一次，不能恢复！").arg(table),
                             MsgIcon::Error);
                return false;
            }
            restored << table;
        }
        tr.Commit();
    }
    if (!CheckTables(restored))
        return false;
    if (m_rebuiltCheck && !m_rebuiltCheck(&fresh))
        return false;
    try {
        // Up to here m_pDB was only asked for its name and whether it is open. The identity is
        // drawn on the new database before the copy, not on m_pDB after it.
        DaoDrawContentIdentity(&fresh);
        DaoCopyDatabase(&fresh, m_pDB);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
    return true;
}

bool CKvMDBBak::CheckTables(const QStringList& restored) const
{
    for (const QString& table : m_requiredTables) {
        if (!restored.contains(table, Qt::CaseInsensitive)) {
            KvMessageBox(QStringLiteral("备份件中没有数据表“%1”，不能恢复！").arg(table), MsgIcon::Error);
            return false;
        }
    }
    return true;
}

bool CKvMDBBak::RestoreTable(CTableDumpReader& ar, CDaoDatabase* target, QString* restored)
{
    // Item a: "table(column,column,...)", longs first, then doubles, then texts.
    const QString head = ar.ReadText();
    const qsizetype open = head.indexOf(QLatin1Char('('));
    if (open <= 0 || !head.endsWith(QLatin1Char(')')))
        BadTableRecord();
    const QString table = head.left(open);
    // For "SysTab(a,b,c)" open is 6 and the size 13, so 13 - 6 - 2 = 5 characters from index 7
    // give "a,b,c".
    const QStringList columns = head.mid(open + 1, head.size() - open - 2).split(QLatin1Char(','));
    const qint32 nColumns = ar.ReadLong();
    const qint32 nL = ar.ReadLong();
    const qint32 nD = ar.ReadLong();
    const qint32 nT = ar.ReadLong();
    const qint32 nRows = ar.ReadLong();
    // The sum is taken in 64 bits because three large 32-bit counts could overflow and match by
    // accident.
    if (nL < 0 || nD < 0 || nT < 0 || qint64(nL) + nD + nT != columns.size() || nColumns != columns.size())
        BadTableRecord();
    if (!KvMDBBakSupport::IsPlainTable(table) || !target->TableExists(table))
        BadTableRecord();

    const QList<DaoFieldDef> fields = target->GetFields(table);
    QString tableName = table;
    for (const QString& n : target->GetTableNames())
        if (n.compare(table, Qt::CaseInsensitive) == 0)
            tableName = n;
    if (restored)
        *restored = tableName;
    QStringList quoted;
    QSet<QString> seen;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // With nL = 2 and nD = 1, columns 0 and 1 are longs, column 2 is a double and the rest are
        // texts.
        const int group = i < nL ? 0 : (i < qint64(nL) + nD ? 1 : 2);
        const DaoFieldDef* field = nullptr;
        for (const DaoFieldDef& f : fields)
            if (f.name.compare(columns[i], Qt::CaseInsensitive) == 0)
                field = &f;
        if (!field || !FitsGroup(field->type, group) || seen.contains(field->name.toLower()))
            BadTableRecord();
        seen.insert(field->name.toLower());
        // The statement takes the name from the table definition, not from the archive, so no
        // archive text becomes SQL.
        quoted << DaoQuoteName(field->name);
    }
    // The least a row can take, with one length byte per text: 2 longs, 1 double and 3 texts need
    // 8 + 8 + 3 = 19 bytes.
    ar.RequireItems(nRows, 4 * qint64(nL) + 8 * qint64(nD) + nT);

    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    CDaoStatement st(target->Handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(DaoQuoteName(tableName), quoted.join(QLatin1Char(',')),
                                                marks.join(QLatin1Char(','))));
    sqlite3_stmt* h = st.Handle();
    for (qint32 row = 0; row < nRows; ++row) {
        int pos = 1;
        for (qint32 i = 0; i < nL; ++i)
            sqlite3_bind_int(h, pos++, ar.ReadLong());
        for (qint32 i = 0; i < nD; ++i) {
            const double d = ar.ReadDouble();
            // The writer stores the very same constant, so an exact comparison finds nulls. A NaN
            // fails the magnitude test below and is stored as 0.
            if (d == TableDumpArchive::NullDouble)
                sqlite3_bind_null(h, pos++);
            else
                sqlite3_bind_double(h, pos++, std::fabs(d) <= TableDumpArchive::LargestDouble ? d : 0.0);
        }
        for (qint32 i = 0; i < nT; ++i) {
            const std::optional<QByteArrayView> text = ar.ReadNullableTextView();
            if (!text) {
                sqlite3_bind_null(h, pos++);
                continue;
            }
            const QByteArrayView v = *text;
            if (TableDumpArchive::IsAscii(v)) {
                // SQLITE_STATIC makes the engine use the archive's bytes in place, which stay
                // valid past the Step below. The converted text in the other branch dies with its
                // block before that Step, so the engine must copy it.
                sqlite3_bind_text(h, pos++, v.data(), int(v.size()), SQLITE_STATIC);
            } else {
                const QByteArray text = ar.DecodeText(v).toUtf8();
                sqlite3_bind_text(h, pos++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        try {
            st.Step();
        } catch (const CDaoException&) {
            // The failed statement is reset before the user is asked. Yes leaves out this one row
            // and goes on with the next; No abandons the whole rebuild.
            st.Reset();
            if (sqlite3_get_autocommit(target->Handle()))
                throw; // the engine gave up the whole transaction
            // The statement and its values are not shown: they may hold
            // password digests.
            if (KvMessageBox(QStringLiteral("执行下列语句出错：\n向表%1插入第%2行\n\t继续吗？").arg(tableName).arg(row + 1),
                             MsgIcon::Question, MsgButtons::YesNo)
                != MsgAnswer::Yes)
                return false;
        }
        st.Reset();
    }
    return true;
}
