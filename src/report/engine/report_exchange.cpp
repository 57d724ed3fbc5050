/*
 * Carries reports between a year database and an archive file, in both directions, by way of a
 * temporary SQLite database held in a scratch file. On export the listed rows are copied from the
 * year file into that database, which is then packed into the archive and deleted. On import the
 * archive is unpacked into it, the row list is filled from its catalogue, and the chosen rows are
 * written into the year file. The exchange database stays open between OpenFile and LoadReports,
 * so the first must succeed before the second. Preview and load share BuildLoadPlan, so both work
 * from the same plan.
 */
#include "report/engine/report_exchange.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/scratch_file.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_store.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_ui_services.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {

// Serves as the start of the scratch file's name, and as the name shown in the error message when
// no scratch file could be made.
const QString kDatabaseName = QStringLiteral("BbDataMDB.bbdata");

// Report 12 with sub-number "1\2" gives "12\1\2", and an empty sub-number gives just "12". Rows
// keep their source in this form, and ParsePath takes it apart again.
QString NodeText(int nNo, const QString& sSubNo)
{
    return sSubNo.isEmpty() ? QString::number(nNo) : QString::number(nNo) + u'\\' + sSubNo;
}

// Whether row is the report of target or a sub-table above it.
bool IsAncestor(const CBbCatalogEntry& row, const CBbCatalogEntry& target)
{
    if (row.nNo != target.nNo)
        return false;
    // The added backslash keeps similar numbers apart: "1" lies above "1\2" but not above "12".
    // The row of the report itself passes for every target of that report, even for the report as
    // target, so BuildLoadPlan tests SameNode as well.
    return row.sSubNo.isEmpty() || target.sSubNo.startsWith(row.sSubNo + u'\\');
}

bool SameNode(const CBbCatalogEntry& a, const CBbCatalogEntry& b)
{
    return a.nNo == b.nNo && a.sSubNo == b.sSubNo;
}

// A row of the list by the nodes it loads from and into.
QString RowKey(const CBbCatalogEntry& source, const CBbCatalogEntry& target)
{
    return NodeText(source.nNo, source.sSubNo) + u'>' + NodeText(target.nNo, target.sSubNo);
}

QString Joined(const QStringList& nodes)
{
    return nodes.isEmpty() ? QStringLiteral("无") : nodes.join(QStringLiteral("、"));
}

// Whether a stored value is its own cell text: nothing to trim at its end,
// nothing to clean (every character the sheet trims or cleans is a control
// character).
bool IsPlainValue(QByteArrayView utf8)
{
    if (utf8.isEmpty() || utf8.back() == ' ')
        return false;
    // The cast to uchar matters: the bytes of a multi-byte UTF-8 character are 0x80 or above and
    // would be negative in a signed char, thus wrongly below 0x20.
    for (char c : utf8)
        if (uchar(c) < 0x20)
            return false;
    return true;
}

// A stored value as the sheet reads it: cleaned and right-trimmed.
QString StoredValue(QByteArrayView utf8)
{
    return ReportCellText::StoredPart(QString::fromUtf8(utf8));
}

// The body of the SQL function kv_stored_value. A NULL argument is read as zero bytes and comes
// out as an empty text, which the condition in CopyValues then leaves out.
void StoredValueFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    // The text is fetched before its length, because sqlite3_value_text may convert the value and
    // sqlite3_value_bytes must count the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArrayView utf8(text, text ? sqlite3_value_bytes(args[0]) : 0);
    if (IsPlainValue(utf8)) {
        sqlite3_result_value(context, args[0]);
        return;
    }
    const QByteArray value = StoredValue(utf8).toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the byte array is gone once this
    // function returns.
    sqlite3_result_text(context, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

} // namespace

// The other database of a copy attached to a connection as "bbx" while
// this lives, with the function that reads a stored value as the sheet
// does: the values then go in one statement per sub-table. Not attached
// when the connection is inside a transaction or the file cannot be
// attached; the values then go row for row.
class CAttachedValues
{
public:
    // Must be constructed before a transaction is opened on db and outlive it:
    // sqlite3_get_autocommit gives 0 inside a transaction, and then nothing is attached. Declaring
    // it ahead of the CDaoTransaction gives both orders, since locals are destroyed in reverse.
    CAttachedValues(CDaoDatabase* db, const QString& file)
    {
        if (!db || !db->IsOpen() || file.isEmpty() || !sqlite3_get_autocommit(db->Handle()))
            return;
        try {
            db->Execute(QStringLiteral("ATTACH DATABASE ? AS bbx"), {file});
        } catch (const CDaoException&) {
            return;
        }
        // Set only once ATTACH has succeeded, so after a failure Connection() stays null and the
        // destructor has nothing to undo.
        m_db = db;
        sqlite3_create_function_v2(db->Handle(), "kv_stored_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &StoredValueFunction, nullptr, nullptr, nullptr);
    }
    ~CAttachedValues()
    {
        if (!m_db)
            return;
        // Registering the same name, argument count and encoding with null callbacks removes the
        // function from the connection.
        sqlite3_create_function_v2(m_db->Handle(), "kv_stored_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
        try {
            m_db->Execute(QStringLiteral("DETACH DATABASE bbx"));
        } catch (const CDaoException&) {
            // Goes with the connection.
        }
    }
    // A copy would detach the same database a second time.
    CAttachedValues(const CAttachedValues&) = delete;
    CAttachedValues& operator=(const CAttachedValues&) = delete;

    // The connection the other database is attached to, or null.
    CDaoDatabase* Connection() const { return m_db; }

private:
    CDaoDatabase* m_db = nullptr;
};

namespace {

// Replaces the values of sub-table toSub of report toNo in `to` with those
// of fromSub of fromNo in `from` within the rows and columns given, row for
// row: each value right-trimmed and cleaned as the sheet loads it, empty
// ones left out (two values of one cell stay two rows, which the sheet
// reads together). With `from` attached to `to`, in one statement.
void CopyValues(CDaoDatabase* from, int fromNo, const QString& fromSub, int rows, int columns, CDaoDatabase* to,
                int toNo, const QString& toSub, const CAttachedValues& attached)
{
    // Both sub-numbers pass through StoredSubNo, so that the conditions compare them in the form
    // the table holds.
    const QString sub = KvarSupport::StoredSubNo(toSub);
    // The old values go first, even when the source has none to offer. If two rows of a list load
    // into the same sub-table, the later one therefore replaces the values of the earlier. The
    // prefix main names the target's own table, as an attached bbx has a bbInfo6 too.
    to->Execute(QStringLiteral("DELETE FROM main.bbInfo6 WHERE nNo = ? AND sSubNo = ?"), {toNo, sub});
    // The single statement runs on the target's connection and reads the source as bbx, so it can
    // be used only if the attachment was made on exactly that connection.
    if (attached.Connection() == to) {
        // nx is the column and ny the row, both counted from 1, so columns is bound before rows.
        // With 10 rows and 4 columns, nx 1 to 4 and ny 1 to 10 are copied, and a value at nx 5
        // stays behind.
        to->Execute(QStringLiteral("INSERT INTO main.bbInfo6 (nNo, sSubNo, nx, ny, sValue) "
                                   "SELECT ?, ?, nx, ny, kv_stored_value(sValue) FROM bbx.bbInfo6 "
                                   "WHERE nNo = ? AND sSubNo = ? AND nx BETWEEN 1 AND ? AND ny BETWEEN 1 AND ? "
                                   "AND kv_stored_value(sValue) <> ''"),
                    {toNo, sub, fromNo, KvarSupport::StoredSubNo(fromSub), columns, rows});
        return;
    }
    CDaoStatement read(from, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ? "
                                            "AND nx BETWEEN 1 AND ? AND ny BETWEEN 1 AND ?"));
    read.Bind({fromNo, KvarSupport::StoredSubNo(fromSub), columns, rows});
    CDaoStatement write(to, QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)"));
    // The first two parameters are the same for every row and are bound once. The loop counts on
    // Reset leaving them in place.
    write.BindValue(1, toNo);
    write.BindValue(2, sub);
    while (read.Step()) {
        const QByteArrayView utf8 = read.ColumnUtf8(2);
        if (IsPlainValue(utf8)) {
            // Result columns count from 0 and parameters from 1: column 2, the value, goes to
            // parameter 5. A plain value is handed over without decoding it to a QString and back.
            sqlite3_bind_value(write.Handle(), 5, sqlite3_column_value(read.Handle(), 2));
        } else {
            const QString value = StoredValue(utf8);
            // A value of nothing but blanks is empty after trimming. It is dropped before Step, so
            // no row is written and the next pass overwrites the bindings.
            if (value.isEmpty())
                continue;
            write.BindValue(5, value);
        }
        sqlite3_bind_value(write.Handle(), 3, sqlite3_column_value(read.Handle(), 0));
        sqlite3_bind_value(write.Handle(), 4, sqlite3_column_value(read.Handle(), 1));
        write.Step();
        write.Reset();
    }
}

} // namespace

CBbExchange::CBbExchange(Mode mode, CDaoDatabase* yearDb) : m_mode(mode), m_pYearDb(yearDb) {}

// Covers the case where a file was opened and the object is dropped without another open or
// export: the unpacked reports do not stay on disk.
CBbExchange::~CBbExchange()
{
    DeleteExchangeDatabase();
}

// A stored unit row wins over the session's unit even when its value is empty. The session's unit
// counts only if there is no settings database or no such row.
QString CBbExchange::InitialUnit(const QString& sessionUnit)
{
    CSysCsTab row;
    if (CDaoDatabase* settings = AppServices::SettingsDatabase();
        settings && CSysCsTab().SelectRow(kSettingsGroup, kUnitItem, &row, settings) == 1)
        return row.CsVal;
    return sessionUnit;
}

// Tries the path already set, then the one remembered for this mode if it is not empty, then a
// file in the home directory named after the unit. The mode is the key of the settings row, so
// each mode remembers its own path.
QString CBbExchange::ProposedPath() const
{
    if (!path.isEmpty())
        return path;
    CSysCsTab row;
    if (CDaoDatabase* settings = AppServices::SettingsDatabase();
        settings && CSysCsTab().SelectRow(kSettingsGroup, m_mode, &row, settings) == 1 && !row.CsVal.isEmpty())
        return row.CsVal;
    QString name = unit;
    static const QString kNotInNames = QStringLiteral("/\\:*?\"<>|");
    // Characters that file names may not hold are dropped, not replaced: a unit "A/B:1" gives a
    // name starting with "AB1".
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || kNotInNames.contains(c); });
    return QDir::home().filePath(name + QStringLiteral("报表数据.") + kExtension);
}

void CBbExchange::RememberPath() const
{
    if (CDaoDatabase* settings = AppServices::SettingsDatabase()) {
        CSysCsTab row;
        row.SetValues(kSettingsGroup, m_mode, QStringLiteral("报表数据文件"), path);
        CSysCsTab().ReplaceRow(row, settings);
    }
}

// Returns the index of the row in the list. A node already listed keeps its row, with a target
// edited meanwhile, and -1 means that the node, or the report above a sub-table, is not in the
// year file.
int CBbExchange::AddReport(int nNo, const QString& sSubNo)
{
    const QString key = NodeText(nNo, sSubNo);
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).source == key)
            return i;
    CBbCatalogEntry node, mother;
    if (!node.Load(nNo, sSubNo, m_pYearDb))
        return -1;
    if (!sSubNo.isEmpty() && !mother.Load(nNo, QString(), m_pYearDb))
        return -1;
    // The fields are target, source and name, in that order. The target starts as the node's
    // submission number, and a sub-table is listed under the name of its report.
    rows.append({node.srptNo, key, sSubNo.isEmpty() ? node.sNa : mother.sNa});
    return int(rows.size() - 1);
}

bool CBbExchange::IsValidTargetText(const QString& text)
{
    // isDigit also accepts digits of other scripts, such as full-width ones, so the test below
    // 0x80 limits it to ASCII 0 to 9.
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'\\')
            return false;
    return IsClassCodeText(text, -1, u'\\');
}

bool CBbExchange::IsValidTarget(const QString& source, const QString& target) const
{
    if (target.isEmpty() || !IsValidTargetText(target))
        return false;
    int sourceNo = -1, targetNo = -1;
    QString sourceSub, targetSub;
    CBbCatalogEntry::ParsePath(source, &sourceNo, &sourceSub);
    CBbCatalogEntry::ParsePath(target, &targetNo, &targetSub);
    // A report loads into a report and a sub-table into a sub-table: "3" to "5" and "3\1" to "5\2"
    // pass, "3\1" to "5" does not.
    if (sourceNo < 0 || targetNo < 0 || sourceSub.isEmpty() != targetSub.isEmpty())
        return false;
    if (targetSub.isEmpty())
        return true;
    // A sub-table needs its report, either in the year file already or brought in by another row
    // of this same list.
    CBbCatalogEntry report;
    return report.Load(targetNo, QString(), m_pYearDb) || LoadsReport(targetNo);
}

// Repeats the checks on a row instead of calling IsValidTarget. That function calls this one for
// sub-tables, and the two would call each other without end.
bool CBbExchange::LoadsReport(int nNo) const
{
    for (const Row& row : rows) {
        int sourceNo = -1, targetNo = -1;
        QString sourceSub, targetSub;
        if (!IsValidTargetText(row.target))
            continue;
        CBbCatalogEntry::ParsePath(row.source, &sourceNo, &sourceSub);
        CBbCatalogEntry::ParsePath(row.target, &targetNo, &targetSub);
        if (targetNo == nNo && sourceNo >= 0 && sourceSub.isEmpty() && targetSub.isEmpty())
            return true;
    }
    return false;
}

// sources and targets are parallel: entry i of one belongs to entry i of the other, so whatever is
// appended to one must be matched in the other. Rows with an invalid target are left out silently,
// and false means that no target remains.
bool CBbExchange::BuildLoadPlan(CBbCatalogEntryArray* sources, CBbCatalogEntryArray* targets,
                                CBbCatalogEntryArray* preview) const
{
    CBbCatalogEntryArray catalogue;
    CBbCatalogEntry().Query(CBbCatalogFilter(), &catalogue, m_pYearDb);
    sources->clear();
    targets->clear();
    for (const Row& row : rows) {
        if (!IsValidTarget(row.source, row.target))
            continue;
        CBbCatalogEntry source, target;
        CBbCatalogEntry::ParsePath(row.source, &source.nNo, &source.sSubNo);
        CBbCatalogEntry::ParsePath(row.target, &target.nNo, &target.sSubNo);
        if (target.sSubNo.isEmpty()) {
            target.sNa = row.name;
        } else {
            CBbCatalogEntry existing;
            // A sub-table that exists keeps its catalogue name, while a new one is named after the
            // unit the data came from.
            target.sNa = existing.FindInList(target.nNo, target.sSubNo, catalogue) >= 0 ? existing.sNa : unit;
        }
        sources->append(source);
        targets->append(target);
    }
    // The levels above a sub-table that neither exist nor are loaded become
    // catalogue rows of their own.
    for (int i = 0; i < targets->size(); ++i) {
        // A copy, not a reference: the appends below may move the list's storage.
        const CBbCatalogEntry target = targets->at(i);
        QString level = target.sSubNo;
        // Cuts off one level at a time. For target 5\1\2\3 the levels 1\2 and then 1 are looked
        // up, and the loop ends when no backslash is left. Appended levels are visited by the
        // outer loop too, but find the levels above them already planned.
        for (qsizetype cut = level.lastIndexOf(u'\\'); cut > 0; cut = level.lastIndexOf(u'\\')) {
            level = level.left(cut);
            CBbCatalogEntry existing, planned;
            const bool inCatalogue = existing.FindInList(target.nNo, level, catalogue) >= 0;
            const int at = planned.FindInList(target.nNo, level, *targets);
            if (!inCatalogue && at < 0) {
                // The blank source beside it keeps the arrays parallel, and its empty sub-number
                // tells LoadTarget to write a catalogue row without values. The "?" stays within
                // the plan, as LoadTarget takes just the numbers and the name from a target.
                targets->append(CBbCatalogEntry(target.nNo, level, target.sNa, QStringLiteral("?")));
                sources->append(CBbCatalogEntry());
            } else if (inCatalogue && at >= 0) {
                (*targets)[at].sNa = existing.sNa;
                (*targets)[at].srptNo = existing.srptNo;
            }
        }
    }
    preview->clear();
    // Existing rows above a target are shown for context. A row that is itself a target is passed
    // over here because it comes with the targets, so it does not appear twice.
    for (const CBbCatalogEntry& row : catalogue) {
        bool ancestor = false, replaced = false;
        for (const CBbCatalogEntry& target : *targets) {
            ancestor = ancestor || IsAncestor(row, target);
            replaced = replaced || SameNode(row, target);
        }
        if (ancestor && !replaced)
            preview->append(row);
    }
    preview->append(*targets);
    return !targets->isEmpty();
}

// Builds the tree from the flat preview list. An empty plan gives an empty tree.
QList<ReportTree::Node> CBbExchange::PreviewNodes() const
{
    CBbCatalogEntryArray sources, targets, preview;
    BuildLoadPlan(&sources, &targets, &preview);
    // A std::function rather than a plain lambda, since it calls itself by name for each level
    // below.
    std::function<QList<ReportTree::Node>(int, const QString&)> children = [&](int nNo, const QString& parent) {
        QList<ReportTree::Node> out;
        for (const CBbCatalogEntry& row : preview) {
            if (row.nNo != nNo || row.sSubNo.isEmpty())
                continue;
            const qsizetype cut = row.sSubNo.lastIndexOf(u'\\');
            // The parent is the sub-number without its last level: "1\2" hangs under "1" and is
            // captioned with "(2)", while "1" has an empty parent and hangs under the report
            // itself.
            if ((cut < 0 ? QString() : row.sSubNo.left(cut)) != parent)
                continue;
            out.append({nNo, row.sSubNo, QStringLiteral("(%1)%2").arg(row.sSubNo.mid(cut + 1), row.sNa),
                        children(nNo, row.sSubNo)});
        }
        return out;
    };
    QList<ReportTree::Node> reports;
    for (const CBbCatalogEntry& row : preview)
        if (row.sSubNo.isEmpty())
            reports.append({row.nNo, QString(), QStringLiteral("(%1)%2").arg(row.nNo).arg(row.sNa),
                            children(row.nNo, QString())});
    return reports;
}

// Returns an empty string when the folder cannot be made or its permissions cannot be set, and
// CreateExchangeDatabase then fails. The permissions are set on each call, so they also apply to a
// folder that already existed.
QString CBbExchange::ExchangeFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString folder = cache + QStringLiteral("/exchange");
    // Another unit's reports are unpacked here: for this user's eyes only.
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QString();
    return folder;
}

bool CBbExchange::CreateExchangeDatabase()
{
    // Each call starts afresh, so a file opened earlier is given up here even if the new database
    // then cannot be made.
    DeleteExchangeDatabase();
    const QString folder = ExchangeFolder();
    // Making the scratch file removes the exchange databases that killed
    // programs left in the folder.
    if (!folder.isEmpty())
        m_scratch = std::make_unique<CScratchFile>(folder + QLatin1Char('/') + kDatabaseName + QLatin1Char('.'));
    // Without a scratch file the bare name is used for the message alone, as the check below
    // throws before a database is created. Being a copy, it also outlasts the scratch file that
    // the handler deletes.
    const QString file = m_scratch ? m_scratch->Path() : kDatabaseName;
    try {
        // The empty exception sends a missing or unlocked scratch file down the same path as a
        // database error: clean up, one message, false.
        if (!m_scratch || !m_scratch->IsLocked())
            throw CDaoException(QString());
        m_exchange = std::make_unique<CDaoDatabase>();
        m_exchange->Create(file);
        // A scratch file of this run: nothing in it has to survive a crash.
        m_exchange->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        if (KvApp())
            KvApp()->CreateYearFileTables(m_exchange.get());
        return true;
    } catch (const CDaoException&) {
        DeleteExchangeDatabase();
        KvMessageBox(QStringLiteral("建立临时数据库“%1”失败！").arg(QDir::toNativeSeparators(file)), MsgIcon::Error);
        return false;
    }
}

// May be called at any time, also when nothing is open. The database is closed before the scratch
// file is released, as an open file cannot be deleted on some platforms.
void CBbExchange::DeleteExchangeDatabase()
{
    if (m_exchange)
        m_exchange->Close();
    m_exchange.reset();
    if (!m_scratch)
        return;
    // The path is taken before the reset, because it is needed afterwards to see whether the file
    // is really gone.
    const QString file = m_scratch->Path();
    m_scratch.reset();
    if (QFileInfo::exists(file))
        KvMessageBox(QStringLiteral("删除临时数据库“%1”失败！").arg(QDir::toNativeSeparators(file)), MsgIcon::Error);
}

// Empty while no exchange database exists. CAttachedValues then attaches nothing, and the values
// are copied row for row.
QString CBbExchange::ExchangeDatabasePath() const
{
    return m_exchange && m_scratch ? m_scratch->Path() : QString();
}

bool CBbExchange::IsFileOpen() const
{
    return m_exchange && m_exchange->IsOpen();
}

void CBbExchange::CopyReportsOut()
{
    {
        // The year file takes over the edited submission numbers.
        CDaoTransaction changes(m_pYearDb, true);
        // On export row.target is the submission number to send, not a place to load into. These
        // changes are committed before the year file is attached to the exchange connection below,
        // which thus reads them as committed data.
        for (const Row& row : rows) {
            int nNo = -1;
            QString sub;
            CBbCatalogEntry::ParsePath(row.source, &nNo, &sub);
            CBbCatalogEntry node;
            if (!row.source.isEmpty() && node.Load(nNo, sub, m_pYearDb) && node.srptNo != row.target) {
                CBbCatalogEntry changed = node;
                changed.srptNo = row.target;
                changed.ApplyChange(node, m_pYearDb);
            }
        }
        changes.Commit();
    }
    // Attached ahead of the transaction on the same connection, which would otherwise rule out the
    // attachment.
    const CAttachedValues year(m_exchange.get(), m_pYearDb->GetName());
    CDaoTransaction all(m_exchange.get());
    for (const Row& row : rows) {
        if (row.source.isEmpty())
            continue;
        int nNo = -1;
        QString sub;
        CBbCatalogEntry::ParsePath(row.source, &nNo, &sub);
        CKvarData sheet;
        if (sub.isEmpty()) {
            if (!sheet.LoadFromDatabase(nNo, QString(), false, m_pYearDb))
                continue;
            sheet.srptNo = row.target;
            // Each report has its own transaction inside the outer one. Leaving by continue skips
            // its Commit, so a report that fails to save is left out while the others stay.
            CDaoTransaction tr(m_exchange.get());
            if (!sheet.SaveAllToDatabase(nNo, QString(), false, m_exchange.get()))
                continue;
            m_exchange->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                                {row.target, nNo});
            tr.Commit();
        } else {
            // The values go row for row, without making the sheet.
            CBbCatalogEntry mother;
            mother.Load(nNo, QString(), m_pYearDb);
            try {
                // A sub-table has the layout of its report, so the report's header supplies the
                // row and column limits for the copy.
                sheet.LoadInfo(nNo, m_pYearDb);
            } catch (const CDaoException&) {
                continue; // a report no sheet can have
            }
            sheet.sTitle = mother.sNa;
            sheet.srptNo = row.target;
            CDaoTransaction tr(m_exchange.get());
            CopyValues(m_pYearDb, nNo, sub, sheet.nRowNum, sheet.nColNum, m_exchange.get(), nNo, sub, year);
            sheet.SaveCatalogRow(nNo, sub, m_exchange.get());
            tr.Commit();
        }
    }
    // The unit name travels inside the exchange database, where OpenFile reads it back under the
    // same group and item.
    CSysCsTab unitRow;
    unitRow.SetValues(kSettingsGroup, kUnitItem, QStringLiteral("上报表单位名称"), unit);
    CSysCsTab().ReplaceRow(unitRow, m_exchange.get());
    all.Commit();
}

// Returns whether the archive was written. The exchange database is deleted in either case, and
// the unit is remembered in the settings even if the export failed, though not when the list was
// empty.
bool CBbExchange::ExportTo(const QString& file)
{
    if (rows.isEmpty()) {
        KvMessageBox(QStringLiteral("未选择源报表！"), MsgIcon::Error);
        return false;
    }
    bool written = false;
    {
        CReportWait wait;
        if (CreateExchangeDatabase()) {
            try {
                CopyReportsOut();
                written = CKvMDBBak(m_exchange.get()).SaveArchive(file);
            } catch (const CDaoException& e) {
                ReportUi().ShowWait(false);
                KvMessageBox(e.message(), MsgIcon::Error);
            }
        }
        DeleteExchangeDatabase();
    }
    if (written)
        KvMessageBox(QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(QDir::toNativeSeparators(file)),
                     MsgIcon::Information);
    if (CDaoDatabase* settings = AppServices::SettingsDatabase()) {
        CSysCsTab row;
        row.SetValues(kSettingsGroup, kUnitItem, QStringLiteral("上报表单位名称"), unit);
        CSysCsTab().ReplaceRow(row, settings);
    }
    return written;
}

// The stored submission number is proposed as the target: a node 3 sent with number "5" becomes a
// row from 3 to 5, which can still be edited.
void CBbExchange::FillFromExchange()
{
    rows.clear();
    CBbCatalogEntryArray nodes;
    CBbCatalogEntry().Query(CBbCatalogFilter(), &nodes, m_exchange.get());
    for (const CBbCatalogEntry& node : nodes)
        rows.append({node.srptNo, NodeText(node.nNo, node.sSubNo), node.sNa});
}

// On success the exchange database is left open for LoadReports. If the archive holds no unit row,
// unit keeps its former value.
bool CBbExchange::OpenFile(const QString& file)
{
    bool opened = false;
    {
        CReportWait wait;
        if (CreateExchangeDatabase()) {
            try {
                CKvMDBBak archive(m_exchange.get());
                // The archive is restored into m_exchange itself, so it is checked for being open
                // before its catalogue is read.
                if (archive.LoadArchive(file, CKvMDBBak::RestoreUnchecked) && m_exchange->IsOpen()) {
                    FillFromExchange();
                    CSysCsTab row;
                    if (CSysCsTab().SelectRow(kSettingsGroup, kUnitItem, &row, m_exchange.get()) == 1)
                        unit = row.CsVal;
                    opened = true;
                }
            } catch (const CDaoException& e) {
                ReportUi().ShowWait(false);
                KvMessageBox(e.message(), MsgIcon::Error);
            }
        }
        // The list may already be partly or wholly filled when an exception comes, and its rows
        // would point into a database that no longer exists.
        if (!opened) {
            DeleteExchangeDatabase();
            rows.clear();
        }
    }
    if (opened)
        KvMessageBox(QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！")
                         .arg(QDir::toNativeSeparators(file)),
                     MsgIcon::Information);
    return opened;
}

// False means that this target cannot be loaded and the load goes on; an exception stops the load.
// Either way tr is left without its Commit, so nothing of this target stays.
bool CBbExchange::LoadTarget(const CBbCatalogEntry& source, const CBbCatalogEntry& target,
                             const CAttachedValues& attached)
{
    CKvarData sheet;
    QString error;
    CDaoTransaction tr(m_pYearDb, true);
    if (target.sSubNo.isEmpty()) {
        if (!sheet.LoadFromDatabase(source.nNo, QString(), false, m_exchange.get()))
            return false;
        // The report is read under its source number and saved under the target's, with the name
        // from the plan.
        sheet.sNa = sheet.sTitle = target.sNa;
        sheet.srptNo.clear();
        if (!sheet.SaveAllToDatabase(target.nNo, QString(), false, m_pYearDb, &error))
            throw CDaoException(error);
        // A window of the report it replaces holds other rows.
        CKvarStore::NoteLayoutChange(target.nNo, m_pYearDb);
        // A replaced report's catalogue row would keep its submission number.
        m_pYearDb->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = '' WHERE nNo = ? AND sSubNo = ''"),
                           {target.nNo});
    } else {
        // A sub-table of a report the year file has by now (one loaded
        // before it in this load counts), with the target's rows and
        // columns: values outside them are left behind. A missing level
        // (no source) gets its catalogue row only.
        try {
            if (!sheet.LoadInfo(target.nNo, m_pYearDb))
                return false;
        } catch (const CDaoException&) {
            return false; // a report no sheet can have
        }
        // Row and column limits come from the target report, not from the sender's: a source value
        // in row 12 is left behind if the target has 10 rows.
        if (!source.sSubNo.isEmpty())
            CopyValues(m_exchange.get(), source.nNo, source.sSubNo, sheet.nRowNum, sheet.nColNum, m_pYearDb, target.nNo,
                       target.sSubNo, attached);
        sheet.sTitle = target.sNa;
        sheet.srptNo.clear();
        sheet.SaveCatalogRow(target.nNo, target.sSubNo, m_pYearDb);
    }
    tr.Commit();
    return true;
}

// Returns true once the load has run through, even if rows were skipped, which the closing message
// names. After a false return the targets written before a failure may still be in the year file.
bool CBbExchange::LoadReports()
{
    CBbCatalogEntryArray sources, targets, preview;
    if (!BuildLoadPlan(&sources, &targets, &preview)) {
        KvMessageBox(QStringLiteral("没有可载入的报表！"), MsgIcon::Error);
        return false;
    }
    // The modify password of each target report, asked once, before
    // anything is written.
    QHash<int, bool> allowed;
    for (const CBbCatalogEntry& target : targets) {
        // Several targets of one report share one answer. A report the year file does not have
        // yet, or one without a password, passes without a question.
        if (allowed.contains(target.nNo))
            continue;
        CKvarData header;
        bool pass = true;
        try {
            if (header.LoadInfo(target.nNo, m_pYearDb) && !header.sWritePsd.isEmpty())
                pass = ReportUi().CheckPassword(header.sNa, header.sWritePsd);
        } catch (const CDaoException&) {
            pass = false; // a header no sheet can have is not replaced
        }
        allowed.insert(target.nNo, pass);
    }
    // The reports first: a sub-table goes into a report the year file has.
    QList<int> order;
    // Pass 0 takes the reports and pass 1 the sub-tables, each in list order: targets 5\1, 5 and 6
    // give the order 1, 2, 0. Indices are sorted rather than the arrays, so sources and targets
    // stay matched.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < targets.size(); ++i)
            if (targets.at(i).sSubNo.isEmpty() == (pass == 0))
                order << i;
    QStringList written;
    QSet<QString> rowsWritten; // "source>target" of the rows of the list written
    QString failure;
    {
        CReportWait wait;
        try {
            // Each target is a transaction of its own inside the load's: a
            // failed one is rolled back alone, the ones before it stay.
            const CAttachedValues exchange(m_pYearDb, ExchangeDatabasePath());
            CDaoTransaction load(m_pYearDb, true);
            // The first failure ends the loop, but the Commit after it still runs and keeps the
            // targets finished until then.
            for (int k = 0; k < order.size() && failure.isEmpty(); ++k) {
                const CBbCatalogEntry& source = sources.at(order.at(k));
                const CBbCatalogEntry& target = targets.at(order.at(k));
                if (!allowed.value(target.nNo))
                    continue;
                try {
                    if (LoadTarget(source, target, exchange)) {
                        written << NodeText(target.nNo, target.sSubNo);
                        rowsWritten << RowKey(source, target);
                    }
                } catch (const CDaoException& e) {
                    failure = QStringLiteral("载入报表“%1”失败：%2").arg(NodeText(target.nNo, target.sSubNo), e.message());
                }
            }
            load.Commit();
        } catch (const CDaoException& e) {
            // An exception that gets here comes from outside the single targets, such as the
            // Commit of the whole load. Nothing is kept then, so no report may be listed as
            // loaded.
            written.clear();
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        KvMessageBox(failure + QStringLiteral("\n已载入的报表：") + Joined(written), MsgIcon::Error);
        return false;
    }
    QStringList skipped; // the rows of the list not loaded, by their source
    // Compares the list with what was written, so this catches rows the plan left out for an
    // invalid target as well as refused passwords and targets for which LoadTarget returned false.
    for (const Row& row : rows) {
        CBbCatalogEntry source, target;
        CBbCatalogEntry::ParsePath(row.source, &source.nNo, &source.sSubNo);
        CBbCatalogEntry::ParsePath(row.target, &target.nNo, &target.sSubNo);
        if (!rowsWritten.contains(RowKey(source, target)))
            skipped << row.source;
    }
    if (skipped.isEmpty())
        KvMessageBox(QStringLiteral("数据载入完毕！"), MsgIcon::Information);
    else
        KvMessageBox(QStringLiteral("数据载入完毕！\n有%1行未载入：%2").arg(skipped.size()).arg(Joined(skipped)),
                     MsgIcon::Warning);
    return true;
}
