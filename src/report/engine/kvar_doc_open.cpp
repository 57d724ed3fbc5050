#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/path/common_tools.h"
#include "core/path/file_path.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_file_lock.h"
#include "report/engine/report_ui_services.h"
#include "report/engine/sub_table_carry.h"

#include <QFileInfo>

CDaoDatabase* CKvarDoc::Database() const
{
    if (pDatabase)
        return pDatabase;
    return KvApp() ? KvApp()->GetEnv().GetDatabase() : nullptr;
}

bool CKvarDoc::OnNewDocument()
{
    sFilePath.clear();
    sSubFilePath.clear();
    m_reportFileMark.reset();
    m_subFileMark.reset();
    ResetForNewReport();
    savedData = data;
    savedData.vars = data.vars;
    return true;
}

bool CKvarDoc::OnOpenDocument(const QString& path)
{
    if (!OpenReportContent(path))
        return false;
    savedData = data;
    savedData.vars = data.vars;
    return true;
}

bool CKvarDoc::OpenReportContent(const QString& path)
{
    return bDatabaseFormat ? OpenFromDatabase() : OpenFromFile(path);
}

bool CKvarDoc::CheckReportPassword(const QString& name, const QString& stored) const
{
    return stored.isEmpty() || ReportUi().CheckPassword(name, stored);
}

bool CKvarDoc::OpenFromDatabase()
{
    bSubTable = !sSubNo.isEmpty();
    nEditState = bSubTable ? ReportCellText::ChildValue : 0;
    QString error;
    CDaoDatabase* db = Database();
    try {
        // The report as read, and the file's stamp, from the same read.
        CDaoReadTransaction read(db);
        const bool loaded = data.LoadFromDatabase(nNo, sSubNo, false, db, &error);
        m_stored = {data, loaded ? db->ChangeStamp() : DaoChangeStamp()};
        m_stored.sheet.vars = data.vars;
        read.Commit();
        if (!loaded)
            throw CDaoException(error);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
    bool checked = false;
    if (!bReadOnly) {
        if (!data.sWritePsd.isEmpty() && ReportUi().CheckPassword(data.sNa, data.sWritePsd)) {
            checked = true;
        } else if (data.sWritePsd.isEmpty()) {
            checked = true; // no modify password: open for editing
        } else {
            if (KvMessageBox(QStringLiteral("你想以只读方式打开此报表吗？"), MsgIcon::Question, MsgButtons::YesNo)
                != MsgAnswer::Yes)
                return false;
            bReadOnly = true;
        }
    }
    if (!checked && !CheckReportPassword(data.sNa, data.sReadPsd))
        return false;
    UpgradeLegacyPasswords();
    ClearChangeCounters();
    if (data.m_repeatedRows > 0)
        KvMessageBox(QStringLiteral("报表“%1”中有 %2 处单元格内容重复存放（数据已损坏），已取最后存入的内容！")
                         .arg(data.sNa)
                         .arg(data.m_repeatedRows),
                     MsgIcon::Warning);
    return true;
}

// A password an earlier version kept as typed and that has just been
// checked is stored as its digest at once (a damaged one stays as it is).
void CKvarDoc::UpgradeLegacyPasswords()
{
    CDaoDatabase* db = Database();
    const QString writePsd = CKvarData::StoredPasswordForm(data.sWritePsd);
    const QString readPsd = CKvarData::StoredPasswordForm(data.sReadPsd);
    if ((writePsd == data.sWritePsd && readPsd == data.sReadPsd) || !db || db->IsReadOnly())
        return;
    try {
        // Only over the rows this document read: what another program wrote
        // meanwhile is left for the save to find.
        CDaoTransaction upgrade(db, true);
        const CKvarData::StoredParts info = CKvarData::PartBit(CKvarData::PartInfo);
        bool allKnown = false;
        QString changed;
        if (!IsStoredUnchanged(nNo, sSubNo, info, db, &allKnown, &changed))
            return;
        db->Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = ?, sReadPsd = ? WHERE nNo = ?"),
                    {writePsd, readPsd, nNo});
        StoredState state = StoredStateNow(nNo, sSubNo, info, allKnown, db);
        upgrade.Commit();
        m_stored = std::move(state);
        data.sWritePsd = writePsd;
        data.sReadPsd = readPsd;
    } catch (const CDaoException&) {
        // Kept as it is; the next save writes the digest.
    }
}

bool CKvarDoc::OpenFromFile(const QString& path)
{
    const QString ext = GetFileExtension(path);
    if (ext == u"JVQ") {
        sFilePath = path;
        sSubFilePath.clear();
        bSubTable = false;
        nEditState = 0;
        m_subFileMark.reset();
        if (!QFileInfo::exists(path)) {
            m_reportFileMark = QByteArray();
            ResetForNewReport();
            return true;
        }
    } else if (ext == u"BSJ") {
        sSubFilePath = path;
        sFilePath = CCommonTools::FindReportFileUpward(path);
        if (sFilePath.isEmpty()) {
            KvMessageBox(path + QStringLiteral("\n\n无母表文件!"), MsgIcon::Information);
            return false;
        }
        bSubTable = true;
        nEditState = ReportCellText::ChildValue;
    } else {
        KvMessageBox(path + QStringLiteral("\n\n该文件名无效!"), MsgIcon::Information);
        return false;
    }
    // A carry of rows and columns that a killed program left is finished
    // before anything is read.
    if (CSubTableCarry::IsPending(sFilePath)) {
        CReportFileLock lock(sFilePath);
        QString busy;
        if (lock.Take(&busy))
            CSubTableCarry::FinishPending(sFilePath);
    }
    // One read of the report file serves the password check and the sheet.
    QByteArray bytes;
    CKvarData header;
    if (!CKvarData::ReadWholeFile(sFilePath, &bytes) || !header.ReadFileBytes(sFilePath, bytes, true))
        return false;
    const QString& stored = bReadOnly ? header.sReadPsd : header.sWritePsd;
    if (!CheckReportPassword(sFilePath, stored))
        return false;
    // A sub-table file that does not exist is new: written at the first
    // save, when the report may be changed at all. One that does is read
    // first, so that its values merge into the cells as they are read (each
    // cell read with room for its value when the counts differ); a failure
    // is shown after the report's own. Whether it exists is asked only when
    // it cannot be read.
    CKvarData::StoredCells sub;
    QString subError;
    const bool subRead = bSubTable && CKvarData::ReadStoredCells(sSubFilePath, &sub, &subError);
    const bool withValues = subRead || (bSubTable && QFileInfo::exists(sSubFilePath));
    if (!data.ReadFileBytes(sFilePath, bytes, false, nullptr, subRead ? &sub : nullptr))
        return false;
    m_reportFileMark = CKvarData::FileMark(bytes);
    if (bSubTable)
        m_subFileMark = subRead ? CKvarData::FileMark(sub.bytes) : QByteArray();
    ClearChangeCounters();
    if (!withValues)
        return true;
    if (!subRead) {
        CKvarData::ShowReadMessage(subError);
        return false;
    }
    // Values of the report's counts were merged as the report was read.
    if (data.MergesWhileRead(sub))
        return true;
    const QString question = sFilePath + QStringLiteral(":%1栏,%2行\n").arg(data.nColNum).arg(data.nRowNum)
                             + sSubFilePath + QStringLiteral(":%1栏,%2行\n\n").arg(sub.nColNum).arg(sub.nRowNum)
                             + QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
    if (KvMessageBox(question, MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    data.MergeChildValues(sub);
    return true;
}
