#include "report/engine/kvar_store.h"

#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/path/file_bytes.h"
#include "report/engine/report_tables.h"
#include "report/engine/report_ui_services.h"

#include <QFileInfo>

CDaoDatabase* CKvarStore::Database() const
{
    if (m_db)
        return m_db;
    return KvApp() ? KvApp()->GetEnv().GetDatabase() : nullptr;
}

QString CKvarStore::ChangedElsewhereMessage()
{
    return QStringLiteral("该报表已被其他操作修改，请重新打开！");
}

void CKvarStore::KeepRead(const CKvarData& sheet, DaoChangeStamp stamp, qint64 layoutChanges)
{
    m_stored = {sheet, stamp, layoutChanges};
    m_stored.sheet.vars = sheet.vars;
}

qint64 CKvarStore::LayoutChanges(int number, CDaoDatabase* db)
{
    const DaoTableDef def = ReportTables::BbInfo8();
    if (!db->TableExists(def.name))
        return 0;
    return DaoSelectLong(db, QStringLiteral("SELECT IFNULL(MAX(nChanges), 0) FROM bbInfo8 WHERE nNo = ?"), {number});
}

void CKvarStore::NoteLayoutChange(int number, CDaoDatabase* db)
{
    const DaoTableDef def = ReportTables::BbInfo8();
    if (!db->TableExists(def.name))
        db->CreateTable(def);
    const qint64 changes = LayoutChanges(number, db) + 1;
    db->Execute(QStringLiteral("DELETE FROM bbInfo8 WHERE nNo = ?"), {number});
    db->Execute(QStringLiteral("INSERT INTO bbInfo8 (nNo, nChanges) VALUES (?, ?)"), {number, changes});
}

bool CKvarStore::IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                                   bool* allKnown, QString* error) const
{
    // Nothing written to the file since the report was read or written here.
    *allKnown = m_stored.stamp.IsValid() && db->ChangeStamp() == m_stored.stamp;
    if (*allKnown)
        return true;
    // Every part but the info is kept by cell positions: rows or columns
    // inserted or deleted meanwhile (the counts, and the saves of such
    // changes counted in bbInfo8) put what this save writes beside other
    // texts, whatever parts it writes.
    const CKvarData now = m_stored.sheet.LoadParts(number, sub, parts | CKvarData::PartBit(CKvarData::PartInfo), db);
    if (now.nRowNum == m_stored.sheet.nRowNum && now.nColNum == m_stored.sheet.nColNum
        && LayoutChanges(number, db) == m_stored.layoutChanges && !m_stored.sheet.DifferentParts(now, parts))
        return true;
    *error = ChangedElsewhereMessage();
    return false;
}

CKvarStore::StoredState CKvarStore::StoredStateNow(int number, const QString& sub, CKvarData::StoredParts parts,
                                                   bool othersKnown, CDaoDatabase* db) const
{
    // New counts come with the info: every part is read again then.
    if (parts & CKvarData::PartBit(CKvarData::PartInfo))
        parts = CKvarData::kAllParts;
    StoredState state{m_stored.sheet, {}, LayoutChanges(number, db)};
    state.sheet.vars = m_stored.sheet.vars;
    state.sheet.TakeParts(state.sheet.LoadParts(number, sub, parts, db), parts);
    if (othersKnown)
        state.stamp = db->ChangeStamp();
    return state;
}

bool CKvarStore::WriteYearFile(const std::function<bool(CDaoDatabase*, YearFileWrite*, QString*)>& write,
                               QString* error)
{
    CDaoDatabase* db = Database();
    std::optional<StoredState> state;
    try {
        CReportWait wait;
        CDaoTransaction save(db, true);
        YearFileWrite done;
        if (write(db, &done, error)) {
            state = StoredStateNow(done.number, done.sub, done.parts, done.othersKnown, db);
            save.Commit();
        }
    } catch (const CDaoException& e) {
        *error = e.message();
        state.reset();
    }
    if (!state)
        return false;
    m_stored = std::move(*state);
    return true;
}

bool CKvarStore::AreFilesAsKnown(bool report, bool sub, QString* error) const
{
    // Another program may keep the same files: what it wrote since this
    // document read or wrote them refuses the save.
    const auto asKnown = [](const QString& path, const std::optional<QByteArray>& mark) {
        if (!mark)
            return true;
        if (!QFileInfo::exists(path))
            return mark->isEmpty();
        QByteArray bytes;
        return FileBytes::Read(path, &bytes) && CKvarData::FileMark(bytes) == *mark;
    };
    if ((report && !asKnown(m_filePath, m_reportFileMark)) || (sub && !asKnown(m_subFilePath, m_subFileMark))) {
        *error = ChangedElsewhereMessage();
        return false;
    }
    return true;
}

bool CKvarStore::IsReportFileLayout(qint32 columns, qint32 rows, QString* error) const
{
    QByteArray bytes;
    qint32 nowColumns = 0, nowRows = 0;
    if (FileBytes::Read(m_filePath, &bytes) && CKvarData::ReportFileCounts(bytes, &nowColumns, &nowRows)
        && nowColumns == columns && nowRows == rows)
        return true;
    *error = ChangedElsewhereMessage();
    return false;
}
