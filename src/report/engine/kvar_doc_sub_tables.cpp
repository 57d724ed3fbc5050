#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "core/path/file_bytes.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_file_lock.h"
#include "report/engine/report_ui_services.h"
#include "report/engine/sub_table_carry.h"
#include "report/engine/sub_table_shift.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool HasSubTableValues(int nNo, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM bbInfo6 WHERE nNo = ?)"), {nNo}) > 0;
}

// Carries the changes into the sheet (its counts and texts): 0, or the
// code of the change that cannot apply (-2 to -4), or -5 when the counts
// do not end as the report's.
int CarryChanges(const QList<KvarRowColChange>& changes, const CKvarData& report, CKvarData* sheet)
{
    return KvarCarryChanges(changes, report.nColNum, report.nRowNum, sheet->nColNum, sheet->nRowNum, sheet->arText);
}

} // namespace

void CKvarDoc::ShowSubTableError(const QString& label, int code)
{
    static const QStringList texts{
        QStringLiteral("\n\n无法读出该表的数据！"), QStringLiteral("\n\n行栏增减数目不合理，修改失败！"),
        QStringLiteral("\n\n行、栏起始坐标不合理，修改失败！"), QStringLiteral("\n\n删除区域过大，修改失败！"),
        QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！")};
    if (code <= -1 && code >= -5)
        KvMessageBox(label + texts.at(-code - 1), MsgIcon::Error);
}

bool CKvarDoc::ApplyRowColumnChanges(const QString& label, CKvarData* sheet) const
{
    ReportUi().ShowStatus(QStringLiteral("处理:") + label);
    const int error = CarryChanges(arRowColChanges, data, sheet);
    if (error != 0) {
        ShowSubTableError(label, error);
        return false;
    }
    return true;
}

QString CKvarDoc::YearFileLabel() const
{
    return bSubTable ? QStringLiteral("(%1)%2/%3").arg(Number()).arg(data.sNa, SubNumber())
                     : QStringLiteral("(%1)%2").arg(Number()).arg(data.sNa);
}

bool CKvarDoc::CheckOtherWindows() const
{
    QString list;
    for (const auto& other : KvarDocTemplate().Documents()) {
        const CKvarDoc& d = *other;
        if (&d == this || d.IsDatabaseFormat() != m_store.IsDatabaseFormat())
            continue;
        if (m_store.IsDatabaseFormat()) {
            if (m_store.Number() < 0 || d.Number() != m_store.Number())
                continue;
            list += QStringLiteral("\n    ") + d.YearFileLabel();
        } else {
            if (m_store.FilePath().isEmpty() || d.FilePath() != m_store.FilePath())
                continue;
            list += QStringLiteral("\n    ") + (d.bSubTable ? d.SubFilePath() : d.FilePath());
        }
    }
    if (list.isEmpty())
        return false;
    KvMessageBox(QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n") + list, MsgIcon::Error);
    return true;
}

void CKvarDoc::UpdateDatabaseSubTables(CDaoDatabase* db) const
{
    // The stored report's counts and name: a sub-table holds values only.
    CKvarData stored;
    QString error;
    if (!stored.LoadFromDatabase(m_store.Number(), QString(), true, db, &error))
        throw CDaoException(error);
    // Values stored as a write back would leave them move with the
    // statements over every sub-table at once: the same rows at a fraction
    // of the work. The changes fit every sub-table alike, as each holds the
    // report's counts.
    CKvarData counts;
    counts.nColNum = stored.nColNum;
    counts.nRowNum = stored.nRowNum;
    if (CarryChanges(arRowColChanges, data, &counts) == 0
        && SubTableShift::Canonical(db, m_store.Number(), stored.nColNum, stored.nRowNum)) {
        ReportUi().ShowStatus(QStringLiteral("处理:(%1)%2").arg(m_store.Number()).arg(stored.sNa));
        SubTableShift::Apply(db, m_store.Number(), arRowColChanges);
        return;
    }
    QStringList subNumbers;
    {
        CDaoStatement st(db, QStringLiteral("SELECT DISTINCT sSubNo FROM bbInfo6 WHERE nNo = ?"));
        st.Bind({m_store.Number()});
        while (st.Step())
            subNumbers << st.ColumnText(0).trimmed();
    }
    for (const QString& sub : subNumbers) {
        // Each sub-table starts from the stored report, so that nothing of
        // one reaches the next.
        CKvarData sheet(stored);
        sheet.LoadSubTable(m_store.Number(), sub, true, db);
        if (ApplyRowColumnChanges(QStringLiteral("(%1)%2/%3").arg(m_store.Number()).arg(stored.sNa, sub), &sheet))
            sheet.SaveSubTable(m_store.Number(), sub, true, db);
    }
}

bool CKvarDoc::UpdateSubTableFile(const QString& path, CSubTableCarry* carry) const
{
    ReportUi().ShowStatus(QStringLiteral("处理:") + path);
    QByteArray bytes;
    int code = -1;
    std::optional<QByteArray> carried;
    if (FileBytes::Read(path, &bytes))
        carried = carry->Carried(path, bytes, &code);
    if (!carried) {
        // One that cannot be read stays in the carry's record, for the next
        // open or save to finish; one whose counts were not the report's
        // before never takes the changes.
        ShowSubTableError(path, code);
        if (code == -1)
            carry->LeaveBehind(path);
        return true;
    }
    QString error;
    if (!carry->Prepare(path, bytes, *carried, &error)) {
        KvMessageBox(error, MsgIcon::Error);
        return false;
    }
    return true;
}

bool CKvarDoc::UpdateSubTableFolder(const QString& pattern, const QString& folder, CSubTableCarry* carry) const
{
    QString root = folder;
    if (root.size() > 1 && (root.endsWith(u'/') || root.endsWith(u'\\')))
        root.chop(1);
    for (QChar c : pattern)
        if (c == u' ' || c == u'#' || c == u'%' || c == u';' || c == u'/' || c == u'\\')
            return true;
    // QDir::match's test, built once for the whole walk.
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(pattern),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    // A sub-table file beside the report file belongs to it as well.
    const QFileInfo rootInfo(root);
    for (const QFileInfo& f : rootInfo.dir().entryInfoList({rootInfo.fileName() + QStringLiteral(".*")}, QDir::Files))
        if (f.completeBaseName() == rootInfo.fileName() && matcher.match(f.fileName()).hasMatch())
            files << f.filePath();
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (matcher.match(it.fileName()).hasMatch())
            files << path;
    }
    // The open sub-table's file takes the document's own values.
    const QFileInfo own(bSubTable ? m_store.SubFilePath() : QString());
    for (const QString& path : files)
        if ((!bSubTable || QFileInfo(path) != own) && !UpdateSubTableFile(path, carry))
            return false;
    return true;
}

bool CKvarDoc::SaveRowColumnChangesToYearFile()
{
    const QString sub = bSubTable ? m_store.SubNumber() : QString();
    // Another window of the report would keep the rows and columns as they
    // were in the sub-tables it holds.
    if (HasSubTableValues(m_store.Number(), Database()) && CheckOtherWindows())
        return false;
    const bool saved = WriteYearFile([&](CDaoDatabase* db, CKvarStore::YearFileWrite* done, QString* error) {
        // The whole report is written: every part of it must be as this
        // document last read or wrote it.
        *done = {m_store.Number(), sub, CKvarData::kAllParts, false};
        if (!m_store.IsStoredUnchanged(m_store.Number(), sub, CKvarData::kAllParts, db, &done->othersKnown, error))
            return false;
        done->othersKnown = true;
        if (HasSubTableValues(m_store.Number(), db))
            UpdateDatabaseSubTables(db);
        // Windows of the report opened before find its rows and columns
        // changed.
        CKvarStore::NoteLayoutChange(m_store.Number(), db);
        return data.SaveAllToDatabase(m_store.Number(), sub, false, db, error);
    });
    if (!saved)
        return false;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(m_store.Number(), sub);
    return true;
}

bool CKvarDoc::SaveWithRowColumnChanges()
{
    if (m_store.IsDatabaseFormat())
        return SaveRowColumnChangesToYearFile();
    if (!CCommonTools::FindBsjFile(m_store.FilePath()))
        return SaveToFiles(true);
    if (CheckOtherWindows())
        return false;
    return SaveFilesWithCarry();
}

bool CKvarDoc::SaveFilesWithCarry()
{
    QString error;
    CReportFileLock lock(m_store.FilePath());
    if (!lock.Take(&error)) {
        KvMessageBox(error, MsgIcon::Error);
        return false;
    }
    // Rows and columns of an earlier save that some sub-table files have not
    // taken yet: further ones would not fit them.
    QStringList behind;
    if (!CSubTableCarry::FinishPending(m_store.FilePath(), &behind))
        return false;
    if (CSubTableCarry::IsPending(m_store.FilePath())) {
        KvMessageBox(CSubTableCarry::LeftBehindMessage(m_store.FilePath(), behind)
                         + QStringLiteral("\n\n这些文件能读写后，才可以再增减行栏存盘！"),
                     MsgIcon::Error);
        return false;
    }
    // Every sub-table file is written beside its old one first: a file that
    // cannot be written (a full disk, say) stops the save before anything
    // took a place, and the changes stay pending.
    QByteArray report, own, ownBefore;
    CSubTableCarry carry(m_store.FilePath(), arRowColChanges, data.nColNum, data.nRowNum);
    const QString root =
        CCommonTools::GetParentFolder(m_store.FilePath()) + u'/' + CCommonTools::GetFileTitle(m_store.FilePath());
    bool prepared = m_store.AreFilesAsKnown(true, bSubTable, &error)
                    && data.FileContent(m_store.FilePath(), &report, &error, CKvarData::CellTexts::WithoutChildValue);
    if (prepared && bSubTable) {
        FileBytes::Read(m_store.SubFilePath(), &ownBefore);
        prepared = data.FileContent(m_store.SubFilePath(), &own, &error, CKvarData::CellTexts::ChildValue)
                   && carry.Prepare(m_store.SubFilePath(), ownBefore, own, &error);
    }
    if (!prepared) {
        KvMessageBox(error.isEmpty() ? QStringLiteral("保存文档失败。") : error, MsgIcon::Error);
        return false;
    }
    if (!UpdateSubTableFolder(QStringLiteral("*.BSJ"), root, &carry))
        return false;
    // From the record on, a program killed on the way leaves the carry to
    // the next open or save; the new files take their places only after the
    // report file.
    if (!carry.MarkPending(report, &error) || !m_store.WriteNewReportLayoutMark(&error)
        || !CKvarData::WriteBytes(m_store.FilePath(), report, &error)) {
        carry.Abandon();
        KvMessageBox(error, MsgIcon::Error);
        return false;
    }
    const QStringList left = carry.Place();
    m_store.SetReportFileMark(CKvarData::FileMark(report));
    if (bSubTable)
        m_store.SetSubFileMark(left.contains(m_store.SubFilePath()) ? std::optional<QByteArray>()
                                                                    : CKvarData::FileMark(own));
    SetPathName();
    AfterSave();
    return left.isEmpty();
}
