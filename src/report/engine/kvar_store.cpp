#include "report/engine/kvar_store.h"

#include "core/db/dao_backup.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/file_bytes.h"
#include "report/engine/report_tables.h"
#include "report/engine/report_ui_services.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// The random value a report file's layout mark holds.
constexpr int kLayoutMarkBytes = 8;

} // namespace

CDaoDatabase* CKvarStore::Database() const
{
    if (m_db)
        return m_db;
    return Session().Database();
}

QString CKvarStore::ChangedElsewhereMessage()
{
    return QStringLiteral("该报表已被其他操作修改，请重新打开！");
}

void CKvarStore::KeepRead(const CKvarData& sheet, DaoChangeStamp stamp, LayoutMark layout)
{
    m_stored = {sheet, stamp, layout};
    m_stored.sheet.vars = sheet.vars;
}

CKvarStore::LayoutMark CKvarStore::ReadLayoutMark(int number, CDaoDatabase* db)
{
    LayoutMark layout;
    layout.file = DaoContentIdentity(db);
    const DaoTableDef def = ReportTables::BbInfo8();
    if (!db->TableExists(def.name))
        return layout;
    // A table made before the mark was kept has the count alone.
    const bool marked = db->FieldExists(def.name, QStringLiteral("nMark"));
    CDaoStatement st(db, marked ? QStringLiteral("SELECT nChanges, IFNULL(nMark, 0) FROM bbInfo8 WHERE nNo = ?")
                                : QStringLiteral("SELECT nChanges, 0 FROM bbInfo8 WHERE nNo = ?"));
    st.Bind({number});
    if (st.Step()) {
        layout.changes = st.ColumnInt(0);
        layout.mark = st.ColumnInt(1);
    }
    return layout;
}

void CKvarStore::NoteLayoutChange(int number, CDaoDatabase* db)
{
    const DaoTableDef def = ReportTables::BbInfo8();
    if (!db->TableExists(def.name))
        db->CreateTable(def);
    else if (!db->FieldExists(def.name, QStringLiteral("nMark")))
        db->AppendField(def.name, def.fields.last());
    // The count goes on for programs that compare it alone.
    const qint64 changes = ReadLayoutMark(number, db).changes + 1;
    qint64 mark = 0;
    while (mark == 0)
        mark = qint64(QRandomGenerator::system()->generate64());
    db->Execute(QStringLiteral("DELETE FROM bbInfo8 WHERE nNo = ?"), {number});
    db->Execute(QStringLiteral("INSERT INTO bbInfo8 (nNo, nChanges, nMark) VALUES (?, ?, ?)"), {number, changes, mark});
}

bool CKvarStore::IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                                   bool* allKnown, QString* error) const
{
    // Nothing written to the file since the report was read or written here.
    *allKnown = m_stored.stamp.IsValid() && db->ChangeStamp() == m_stored.stamp;
    if (*allKnown)
        return true;
    // Every part but the info is kept by cell positions: rows or columns
    // inserted or deleted meanwhile, or the report replaced whole (the
    // counts, and the layout mark) put what this save writes beside other
    // texts, whatever parts it writes.
    const CKvarData now = m_stored.sheet.LoadParts(number, sub, parts | CKvarData::PartBit(CKvarData::PartInfo), db);
    if (now.nRowNum == m_stored.sheet.nRowNum && now.nColNum == m_stored.sheet.nColNum
        && ReadLayoutMark(number, db) == m_stored.layout && !m_stored.sheet.DifferentParts(now, parts))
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
    StoredState state{m_stored.sheet, {}, ReadLayoutMark(number, db)};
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

QString CKvarStore::LayoutMarkPath(const QString& reportFile)
{
    return reportFile + QStringLiteral(".kvlayout");
}

std::optional<QByteArray> CKvarStore::ReadReportLayoutMark(const QString& reportFile)
{
    const QString path = LayoutMarkPath(reportFile);
    QByteArray bytes;
    if (!FileBytes::Read(path, &bytes))
        return QFileInfo::exists(path) ? std::nullopt : std::optional<QByteArray>(QByteArray());
    if (bytes.size() != kLayoutMarkBytes)
        return std::nullopt;
    return bytes;
}

bool CKvarStore::WriteNewReportLayoutMark(QString* error)
{
    QByteArray mark(kLayoutMarkBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(mark.data()), kLayoutMarkBytes / 4);
    // Unknown until the write is known to have reached the file.
    m_reportLayoutMark.reset();
    if (!CKvarData::WriteBytes(LayoutMarkPath(m_filePath), mark, error))
        return false;
    m_reportLayoutMark = mark;
    return true;
}

bool CKvarStore::IsReportFileLayout(qint32 columns, qint32 rows, QString* error) const
{
    QByteArray bytes;
    qint32 nowColumns = 0, nowRows = 0;
    const std::optional<QByteArray> mark = ReadReportLayoutMark(m_filePath);
    if (mark && m_reportLayoutMark && *mark == *m_reportLayoutMark && FileBytes::Read(m_filePath, &bytes)
        && CKvarData::ReportFileCounts(bytes, &nowColumns, &nowRows) && nowColumns == columns && nowRows == rows)
        return true;
    *error = ChangedElsewhereMessage();
    return false;
}
