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

bool CKvarDoc::OnNewDocument()
{
    m_store.SetFilePath(QString());
    m_store.SetSubFilePath(QString());
    m_store.SetReportFileMark(std::nullopt);
    m_store.SetSubFileMark(std::nullopt);
    m_store.SetReportLayoutMark(std::nullopt);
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
    return m_store.IsDatabaseFormat() ? OpenFromDatabase() : OpenFromFile(path);
}

bool CKvarDoc::CheckReportPassword(const QString& name, const QString& stored) const
{
    return stored.isEmpty() || ReportUi().CheckPassword(name, stored);
}

bool CKvarDoc::OpenFromDatabase()
{
    bSubTable = !m_store.SubNumber().isEmpty();
    nEditState = bSubTable ? ReportCellText::ChildValue : 0;
    QString error;
    CDaoDatabase* db = Database();
    try {
        // The report as read, and the file's stamp, from the same read.
        CDaoReadTransaction read(db);
        const bool loaded = data.LoadFromDatabase(m_store.Number(), m_store.SubNumber(), false, db, &error);
        m_store.KeepRead(data, loaded ? db->ChangeStamp() : DaoChangeStamp(),
                         loaded ? CKvarStore::ReadLayoutMark(m_store.Number(), db) : CKvarStore::LayoutMark());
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
    DigestPlainPasswords();
    ClearChangeCounters();
    if (data.m_repeatedRows > 0)
        KvMessageBox(QStringLiteral("报表“%1”中有 %2 处单元格内容重复存放（数据已损坏），已取最后存入的内容！")
                         .arg(data.sNa)
                         .arg(data.m_repeatedRows),
                     MsgIcon::Warning);
    return true;
}

// A password kept as typed that has just been checked is stored as its
// digest at once (a damaged one stays as it is).
void CKvarDoc::DigestPlainPasswords()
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
        if (!m_store.IsStoredUnchanged(m_store.Number(), m_store.SubNumber(), info, db, &allKnown, &changed))
            return;
        db->Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = ?, sReadPsd = ? WHERE nNo = ?"),
                    {writePsd, readPsd, m_store.Number()});
        CKvarStore::StoredState state =
            m_store.StoredStateNow(m_store.Number(), m_store.SubNumber(), info, allKnown, db);
        upgrade.Commit();
        m_store.Keep(std::move(state));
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
        m_store.SetFilePath(path);
        m_store.SetSubFilePath(QString());
        bSubTable = false;
        nEditState = 0;
        m_store.SetSubFileMark(std::nullopt);
        if (!QFileInfo::exists(path)) {
            m_store.SetReportFileMark(QByteArray());
            m_store.SetReportLayoutMark(std::nullopt);
            ResetForNewReport();
            return true;
        }
    } else if (ext == u"BSJ") {
        m_store.SetSubFilePath(path);
        m_store.SetFilePath(CCommonTools::FindReportFileUpward(path));
        if (m_store.FilePath().isEmpty()) {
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
    if (CSubTableCarry::IsPending(m_store.FilePath())) {
        CReportFileLock lock(m_store.FilePath());
        QString busy;
        if (lock.Take(&busy) && !CSubTableCarry::FinishPending(m_store.FilePath()))
            return false;
    }
    // The layout mark is read before the report file: another program's
    // write between the two leaves a newer mark, which refuses this
    // window's sub-table save rather than let it pass.
    m_store.SetReportLayoutMark(CKvarStore::ReadReportLayoutMark(m_store.FilePath()));
    // One read of the report file serves the password check and the sheet.
    QByteArray bytes;
    CKvarData header;
    if (!CKvarData::ReadWholeFile(m_store.FilePath(), &bytes) || !header.ReadFileBytes(m_store.FilePath(), bytes, true))
        return false;
    const QString& stored = bReadOnly ? header.sReadPsd : header.sWritePsd;
    if (!CheckReportPassword(m_store.FilePath(), stored))
        return false;
    // A sub-table file that does not exist is new: written at the first
    // save, when the report may be changed at all. One that does is read
    // first, so that its values merge into the cells as they are read (each
    // cell read with room for its value when the counts differ); a failure
    // is shown after the report's own. Whether it exists is asked only when
    // it cannot be read.
    CKvarData::StoredCells sub;
    QString subError;
    const bool subRead = bSubTable && CKvarData::ReadStoredCells(m_store.SubFilePath(), &sub, &subError);
    const bool withValues = subRead || (bSubTable && QFileInfo::exists(m_store.SubFilePath()));
    if (!data.ReadFileBytes(m_store.FilePath(), bytes, false, nullptr, subRead ? &sub : nullptr))
        return false;
    m_store.SetReportFileMark(CKvarData::FileMark(bytes));
    if (bSubTable)
        m_store.SetSubFileMark(subRead ? CKvarData::FileMark(sub.bytes) : QByteArray());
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
    const QString question = m_store.FilePath() + QStringLiteral(":%1栏,%2行\n").arg(data.nColNum).arg(data.nRowNum)
                             + m_store.SubFilePath()
                             + QStringLiteral(":%1栏,%2行\n\n").arg(sub.nColNum).arg(sub.nRowNum)
                             + QStringLiteral("该表和母表的栏、行数目不相等,打开吗?");
    if (KvMessageBox(question, MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    data.MergeChildValues(sub);
    return true;
}
