#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_ui_services.h"
#include "report/engine/sub_table_shift.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    int error = 0;
    for (const KvarRowColChange& change : changes) {
        const int c = change.nStartCol, r = change.nStartRow;
        int dc = change.nColChange, dr = change.nRowChange;
        if ((dc > 0 && dr < 0) || (dc < 0 && dr > 0)) {
            error = -2;
            break;
        }
        if (c < 0 || r < 0) {
            error = -3;
            break;
        }
        const bool remove = dc + dr < 0;
        dc = qAbs(dc);
        dr = qAbs(dr);
        if (c > sheet->nColNum || r > sheet->nRowNum) {
            error = -3;
            break;
        }
        if (remove) {
            if (c == sheet->nColNum && r == sheet->nRowNum) {
                error = -3;
                break;
            }
            if (qint64(c) + dc > sheet->nColNum || qint64(r) + dr > sheet->nRowNum) {
                error = -4;
                break;
            }
        }
        QStringList& texts = sheet->arText;
        texts.resize(qsizetype(sheet->nColNum) * qMax(0, sheet->nRowNum));
        if (dr > 0) {
            const qsizetype at = qsizetype(r) * sheet->nColNum, count = qsizetype(dr) * sheet->nColNum;
            if (remove)
                texts.remove(at, count);
            else
                texts.insert(at, count, QString());
            sheet->nRowNum += remove ? -dr : dr;
        }
        if (dc > 0) {
            const int oldColumns = sheet->nColNum;
            sheet->nColNum += remove ? -dc : dc;
            QStringList adjusted;
            adjusted.reserve(qsizetype(sheet->nColNum) * sheet->nRowNum);
            for (int row = 0; row < sheet->nRowNum; ++row) {
                const qsizetype first = qsizetype(row) * oldColumns;
                for (int col = 0; col < oldColumns; ++col) {
                    if (col == c && !remove)
                        for (int k = 0; k < dc; ++k)
                            adjusted << QString();
                    if (!remove || col < c || col >= c + dc)
                        adjusted << texts.value(first + col);
                }
                if (!remove && c == oldColumns)
                    for (int k = 0; k < dc; ++k)
                        adjusted << QString();
            }
            texts = adjusted;
        }
    }
    if (error == 0 && (sheet->nColNum != report.nColNum || sheet->nRowNum != report.nRowNum))
        error = -5;
    return error;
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

bool CKvarDoc::CheckOtherWindows() const
{
    QString list;
    for (const auto& other : KvarDocTemplate().Documents()) {
        const CKvarDoc& d = *other;
        if (&d == this || d.bDatabaseFormat != bDatabaseFormat)
            continue;
        if (bDatabaseFormat) {
            if (nNo < 0 || d.nNo != nNo)
                continue;
            list += QStringLiteral("\n    ")
                    + (d.bSubTable ? QStringLiteral("(%1)%2/%3").arg(d.nNo).arg(d.data.sNa, d.sSubNo)
                                   : QStringLiteral("(%1)%2").arg(d.nNo).arg(d.data.sNa));
        } else {
            if (sFilePath.isEmpty() || d.sFilePath != sFilePath)
                continue;
            list += QStringLiteral("\n    ") + (d.bSubTable ? d.sSubFilePath : d.sFilePath);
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
    if (!stored.LoadFromDatabase(nNo, QString(), true, db, &error))
        throw CDaoException(error);
    // Values stored as a write back would leave them move with the
    // statements over every sub-table at once: the same rows at a fraction
    // of the work. The changes fit every sub-table alike, as each holds the
    // report's counts.
    CKvarData counts;
    counts.nColNum = stored.nColNum;
    counts.nRowNum = stored.nRowNum;
    if (CarryChanges(arRowColChanges, data, &counts) == 0
        && SubTableShift::Canonical(db, nNo, stored.nColNum, stored.nRowNum)) {
        ReportUi().ShowStatus(QStringLiteral("处理:(%1)%2").arg(nNo).arg(stored.sNa));
        SubTableShift::Apply(db, nNo, arRowColChanges);
        return;
    }
    QStringList subNumbers;
    {
        CDaoStatement st(db, QStringLiteral("SELECT DISTINCT sSubNo FROM bbInfo6 WHERE nNo = ?"));
        st.Bind({nNo});
        while (st.Step())
            subNumbers << st.ColumnText(0).trimmed();
    }
    for (const QString& sub : subNumbers) {
        // Each sub-table starts from the stored report, so that nothing of
        // one reaches the next.
        CKvarData sheet(stored);
        sheet.LoadSubTable(nNo, sub, true, db);
        if (ApplyRowColumnChanges(QStringLiteral("(%1)%2/%3").arg(nNo).arg(stored.sNa, sub), &sheet))
            sheet.SaveSubTable(nNo, sub, true, db);
    }
}

bool CKvarDoc::UpdateSubTableFile(const QString& path) const
{
    CKvarData sheet;
    QString error;
    if (!sheet.ReadFile(path, false, &error)) {
        ShowSubTableError(path, -1);
        return false;
    }
    if (!ApplyRowColumnChanges(path, &sheet))
        return false;
    if (!sheet.WriteFile(path, &error)) {
        KvMessageBox(path + QStringLiteral("\n\n") + error, MsgIcon::Error);
        return false;
    }
    return true;
}

void CKvarDoc::UpdateSubTableFolder(const QString& pattern, const QString& folder) const
{
    QString root = folder;
    if (root.size() > 1 && (root.endsWith(u'/') || root.endsWith(u'\\')))
        root.chop(1);
    for (QChar c : pattern)
        if (c == u' ' || c == u'#' || c == u'%' || c == u';' || c == u'/' || c == u'\\')
            return;
    QStringList files;
    // A sub-table file beside the report file belongs to it as well.
    const QFileInfo rootInfo(root);
    for (const QFileInfo& f : rootInfo.dir().entryInfoList({rootInfo.fileName() + QStringLiteral(".*")}, QDir::Files))
        if (f.completeBaseName() == rootInfo.fileName() && QDir::match(pattern, f.fileName()))
            files << f.filePath();
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir::match(pattern, it.fileName()))
            files << path;
    }
    for (const QString& path : files)
        UpdateSubTableFile(path);
}

bool CKvarDoc::SaveRowColumnChangesToYearFile()
{
    CDaoDatabase* db = Database();
    const QString sub = bSubTable ? sSubNo : QString();
    QString error;
    try {
        CDaoTransaction save(db, true);
        if (HasSubTableValues(nNo, db)) {
            if (CheckOtherWindows())
                return false;
            UpdateDatabaseSubTables(db);
        }
        if (!data.SaveAllToDatabase(nNo, sub, false, db, &error)) {
            KvMessageBox(error.isEmpty() ? QStringLiteral("保存文档失败。") : error, MsgIcon::Error);
            return false;
        }
        save.Commit();
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(nNo, sub);
    return true;
}

bool CKvarDoc::SaveWithRowColumnChanges()
{
    if (bDatabaseFormat)
        return SaveRowColumnChangesToYearFile();
    if (CCommonTools::FindBsjFile(sFilePath)) {
        if (CheckOtherWindows())
            return false;
        // The report file first: when it cannot be written no sub-table
        // is touched.
        QString error;
        if (!MotherSheet().WriteFile(sFilePath, &error)) {
            KvMessageBox(error.isEmpty() ? QStringLiteral("保存文档失败。") : error, MsgIcon::Error);
            return false;
        }
        const QString root = CCommonTools::GetParentFolder(sFilePath) + u'/' + CCommonTools::GetFileTitle(sFilePath);
        UpdateSubTableFolder(QStringLiteral("*.BSJ"), root);
    }
    return SaveToFiles(true);
}
