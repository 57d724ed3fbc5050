#include "report/engine/kvar_store.h"

#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/path/file_bytes.h"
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

void CKvarStore::KeepRead(const CKvarData& sheet, DaoChangeStamp stamp)
{
    m_stored = {sheet, stamp};
    m_stored.sheet.vars = sheet.vars;
}

bool CKvarStore::IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                                   bool* allKnown, QString* error) const
{
    // Nothing written to the file since the report was read or written here.
    *allKnown = m_stored.stamp.IsValid() && db->ChangeStamp() == m_stored.stamp;
    if (*allKnown || !m_stored.sheet.DifferentParts(m_stored.sheet.LoadParts(number, sub, parts, db), parts))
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
    StoredState state{m_stored.sheet, {}};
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
