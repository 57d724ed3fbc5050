#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/path/file_bytes.h"
#include "core/text/gbk.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_file_lock.h"
#include "report/engine/report_ui_services.h"
#include "report/engine/sub_table_carry.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSaveFailed = QStringLiteral("保存文档失败。");
const QString kChangedElsewhere = QStringLiteral("该报表已被其他操作修改，请重新打开！");

void ShowFailure(const QString& error)
{
    KvMessageBox(error.isEmpty() ? kSaveFailed : error, MsgIcon::Error);
}

bool ReportRowExists(CDaoDatabase* db, int nNo)
{
    return db && db->IsOpen()
           && DaoSelectLong(db, QStringLiteral("SELECT COUNT(*) FROM bbInfo WHERE nNo = ?"), {nNo}) > 0;
}

} // namespace

QString CKvarDoc::CutTitle(const QString& title)
{
    if (Gbk::Width(title) <= 30)
        return title;
    return Gbk::Left(title, 28) + QStringLiteral("...");
}

void CKvarDoc::SetPathName()
{
    if (bDatabaseFormat) {
        if (nNo < 0)
            sPathName = QStringLiteral("新报表");
        else if (bSubTable && !sSubNo.isEmpty())
            sPathName = QStringLiteral("(%1)%2\\%3").arg(nNo).arg(data.sNa, sSubNo);
        else
            sPathName = QStringLiteral("(%1)%2").arg(nNo).arg(data.sNa);
        sTitleText = CutTitle(sPathName);
    } else if (sFilePath.isEmpty()) {
        sPathName = QStringLiteral("新报表文件");
        sTitleText = CutTitle(sPathName);
    } else {
        sPathName = bSubTable ? sSubFilePath : sFilePath;
        sTitleText = CutTitle(QFileInfo(sPathName).fileName());
    }
    if (m_titleListener)
        m_titleListener();
}

QString CKvarDoc::CloseQuestion() const
{
    if (!IsModified())
        return QString();
    const QString changed = QStringLiteral("\n\n    已被改变，存盘吗？");
    const QString sizes = QStringLiteral("\n\n    的行栏数已被改变，存盘吗？");
    if (bDatabaseFormat) {
        if (nNo < 0)
            return QStringLiteral("新建报表存盘吗？");
        const QString sub = bSubTable ? QStringLiteral("\\") + sSubNo : QString();
        return QStringLiteral("当前报表：\n\n  (%1)%2%3").arg(nNo).arg(data.sNa, sub)
               + (arRowColChanges.isEmpty() ? changed : sizes);
    }
    if (sFilePath.isEmpty())
        return QStringLiteral("新建报表存盘吗？");
    if (!arRowColChanges.isEmpty())
        return QStringLiteral("当前报表：\n\n  ") + sFilePath + sizes;
    if (bSubTable)
        return QStringLiteral("当前报表：\n\n  ") + sFilePath + QStringLiteral("\n  ") + sSubFilePath + changed;
    return QStringLiteral("当前报表：\n\n  ") + sFilePath + changed;
}

bool CKvarDoc::SaveModified()
{
    const QString question = CloseQuestion();
    if (question.isEmpty())
        return true;
    switch (KvMessageBox(question, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return DoFileSave();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CKvarDoc::DoFileSave()
{
    if (!CanSave())
        return false;
    if (bDatabaseFormat)
        return SaveReport(QString(), nNo >= 0 && ReportRowExists(Database(), nNo) ? nNo : -1);
    if (!bSubTable) {
        const QFileInfo file(sFilePath);
        if (sFilePath.isEmpty() || !file.exists() || !file.isWritable())
            return SaveReport(QString(), -1);
    }
    return SaveReport(sFilePath, -1);
}

void CKvarDoc::AfterSave()
{
    ClearChangeCounters();
    nChangeCount.fill(0);
    arRowColChanges.clear();
    savedData = data;
    savedData.vars = data.vars;
    bCompareOnSave = true;
}

bool CKvarDoc::SaveReport(const QString& path, int number)
{
    if (!CanSave())
        return false;
    if (bDatabaseFormat) {
        if (number < 0)
            return SaveAsNewNumber();
        if (!arRowColChanges.isEmpty()) {
            CReportWait wait;
            return SaveWithRowColumnChanges();
        }
        return SaveToYearFile(number);
    }
    if (path.isEmpty()) {
        const QString chosen = ReportUi().AskSaveFile(QStringLiteral("朔禾岚报表文件(*.JVQ)|*.JVQ||"),
                                                      QStringLiteral("JVQ"), QFileInfo(sFilePath).fileName());
        if (chosen.isEmpty())
            return false;
        // A report saved under a new name is saved without its sub-table.
        const QString oldPath = sFilePath, oldSubPath = sSubFilePath;
        const bool oldSub = bSubTable;
        const int oldState = nEditState;
        sFilePath = chosen;
        bSubTable = false;
        nEditState = 0;
        QString error;
        bool saved;
        {
            CReportWait wait;
            saved = WriteReportFiles(true, false, &error);
        }
        if (!saved) {
            sFilePath = oldPath;
            sSubFilePath = oldSubPath;
            bSubTable = oldSub;
            nEditState = oldState;
            ShowFailure(error);
            return false;
        }
        sSubFilePath.clear();
        m_subFileMark.reset();
        SetPathName();
        AfterSave();
        return true;
    }
    CReportWait wait;
    if (!arRowColChanges.isEmpty())
        return SaveWithRowColumnChanges();
    return SaveToFiles(true);
}

bool CKvarDoc::SaveToYearFile(int number)
{
    const QString sub = bSubTable ? sSubNo : QString();
    const CKvarData::StoredParts parts = data.PartsToSave(&savedData, bCompareOnSave, !sub.isEmpty());
    // Another program may share the year file: a part this save writes that
    // it changed since the report was opened or saved here refuses the save,
    // checked under the save's write lock.
    const bool saved = WriteYearFile([&](CDaoDatabase* db, YearFileWrite* done, QString* error) {
        *done = {number, sub, parts, false};
        return IsStoredUnchanged(number, sub, parts, db, &done->othersKnown, error)
               && data.SaveToDatabase(&savedData, bCompareOnSave, number, sub, db, error);
    });
    if (!saved)
        return false;
    nNo = number;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(nNo, sub);
    return true;
}

bool CKvarDoc::WriteYearFile(const std::function<bool(CDaoDatabase*, YearFileWrite*, QString*)>& write)
{
    CDaoDatabase* db = Database();
    QString error;
    std::optional<StoredState> state;
    try {
        CReportWait wait;
        CDaoTransaction save(db, true);
        YearFileWrite done;
        if (write(db, &done, &error)) {
            state = StoredStateNow(done.number, done.sub, done.parts, done.othersKnown, db);
            save.Commit();
        }
    } catch (const CDaoException& e) {
        error = e.message();
        state.reset();
    }
    if (!state) {
        ShowFailure(error);
        return false;
    }
    m_stored = std::move(*state);
    return true;
}

bool CKvarDoc::IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                                 bool* allKnown, QString* error) const
{
    // Nothing written to the file since the report was read or written here.
    *allKnown = m_stored.stamp.IsValid() && db->ChangeStamp() == m_stored.stamp;
    if (*allKnown || !m_stored.sheet.DifferentParts(m_stored.sheet.LoadParts(number, sub, parts, db), parts))
        return true;
    *error = kChangedElsewhere;
    return false;
}

CKvarDoc::StoredState CKvarDoc::StoredStateNow(int number, const QString& sub, CKvarData::StoredParts parts,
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

bool CKvarDoc::SaveAsNewNumber()
{
    CDaoDatabase* db = Database();
    CBbSaveForm form(bSubTable ? CBbSaveForm::NewWithSubTable : CBbSaveForm::SaveMother, nNo, sSubNo, db);
    form.Init();
    if (bSubTable) {
        form.subName = data.sTitle;
        form.subReportNo = data.srptNo;
    }
    if (!data.sNa.isEmpty())
        form.motherName = data.sNa;
    if (!ReportUi().EditCatalogEntry(form))
        return false;
    const CBbCatalogRow mother = form.MotherEntry();
    const CBbCatalogRow sub = form.SubEntry();
    // The report is written whole under its new number; the document takes
    // the number and names only once that has been committed.
    CKvarData sheet(data);
    sheet.vars = data.vars;
    sheet.sNa = mother.sNa;
    if (bSubTable) {
        sheet.sTitle = sub.sNa;
        sheet.srptNo = sub.srptNo;
    } else {
        sheet.sTitle = mother.sNa;
    }
    const QString subNo = bSubTable ? sub.sSubNo : QString();
    int number = mother.nNo;
    int taken = 0;
    const bool saved = WriteYearFile([&](CDaoDatabase* db, YearFileWrite* done, QString* error) {
        // Another program may have taken the number meanwhile: one the
        // dialog proposed gives way to the next free one, one the user
        // typed refuses the save.
        if (form.IsNumberTaken(number)) {
            if (!form.IsProposed(number)) {
                *error = CBbSaveForm::NumberTakenMessage();
                return false;
            }
            taken = number;
            number = form.NextFreeNumber();
        }
        if (!sheet.SaveAllToDatabase(number, subNo, false, db, error))
            return false;
        db->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                    {mother.srptNo, number});
        *done = {number, subNo, CKvarData::kAllParts, true};
        return true;
    });
    if (!saved)
        return false;
    nNo = number;
    sSubNo = subNo;
    data.sNa = sheet.sNa;
    data.sTitle = sheet.sTitle;
    data.srptNo = sheet.srptNo;
    data.vars = sheet.vars;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(nNo, sSubNo);
    if (taken > 0)
        KvMessageBox(QStringLiteral("报表号%1已被其他报表占用，本表改用报表号%2存盘！").arg(taken).arg(number),
                     MsgIcon::Information);
    return true;
}

bool CKvarDoc::IsReportFileCurrent() const
{
    const CKvarData& saved = savedData;
    if (!data.IsSameInfo(saved) || !data.IsSamePageSetup(saved) || !data.IsSamePageBreaks(saved)
        || !data.IsSameSizes(saved) || !data.IsSameFormats(saved) || !data.IsSameVars(saved)
        || data.arText.size() != saved.arText.size())
        return false;
    for (qsizetype i = 0; i < data.arText.size(); ++i)
        if (ReportCellText::WithoutChildValue(data.arText.at(i))
            != ReportCellText::WithoutChildValue(saved.arText.at(i)))
            return false;
    return true;
}

bool CKvarDoc::AreFilesAsKnown(bool report, bool sub, QString* error) const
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
    if ((report && !asKnown(sFilePath, m_reportFileMark)) || (sub && !asKnown(sSubFilePath, m_subFileMark))) {
        *error = kChangedElsewhere;
        return false;
    }
    return true;
}

bool CKvarDoc::WriteReportFiles(bool withMother, bool check, QString* error)
{
    // A sub-table's window that left the report as it was writes its own
    // file alone, so that it never writes over what another program saved
    // of the report meanwhile.
    const bool report = withMother && (!bSubTable || !IsReportFileCurrent());
    if (check && !AreFilesAsKnown(report, bSubTable, error))
        return false;
    QByteArray bytes;
    if (bSubTable) {
        if (!data.FileContent(sSubFilePath, &bytes, error, CKvarData::CellTexts::ChildValue)
            || !CKvarData::WriteBytes(sSubFilePath, bytes, error))
            return false;
        m_subFileMark = CKvarData::FileMark(bytes);
    }
    if (report) {
        if (!data.FileContent(sFilePath, &bytes, error, CKvarData::CellTexts::WithoutChildValue)
            || !CKvarData::WriteBytes(sFilePath, bytes, error))
            return false;
        m_reportFileMark = CKvarData::FileMark(bytes);
    }
    return true;
}

bool CKvarDoc::SaveToFiles(bool withMother)
{
    if (bReadOnly)
        return true;
    QString error;
    bool saved = false;
    {
        // The checks and the writes under the report's lock, a carry that a
        // killed program left finished first.
        CReportFileLock lock(sFilePath);
        if (lock.Take(&error)) {
            CSubTableCarry::FinishPending(sFilePath);
            saved = WriteReportFiles(withMother, true, &error);
        }
    }
    if (!saved) {
        ShowFailure(error);
        return false;
    }
    SetPathName();
    AfterSave();
    return true;
}

bool CKvarDoc::CanSave() const
{
    return data.nRowNum > 0 && data.nColNum > 0 && !bReadOnly;
}

QString CKvarDoc::TextExport() const
{
    QString out;
    for (int r = 0; r < data.nRowNum; ++r) {
        for (int c = 0; c < data.nColNum; ++c) {
            if (c > 0)
                out += u'\t';
            const QString cell = data.arText.value(data.CellIndex(c, r));
            const QString mother = ReportCellText::GetPlainPart(cell, ReportCellText::MotherText);
            out += mother.trimmed().isEmpty() ? ReportCellText::GetPart(cell, ReportCellText::ChildValue) : mother;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString CKvarDoc::DefaultTextName() const
{
    QString name;
    if (data.sNa.isEmpty())
        name = QStringLiteral("××表");
    else if (bSubTable && !sSubNo.isEmpty())
        name = QStringLiteral("%1(%2%3)").arg(data.sNa, QString(sSubNo).replace(u'\\', u'-'), data.sTitle);
    else
        name = data.sNa;
    static const QString kNotInNames = QStringLiteral("\\/:*?\"<>|");
    for (QChar& ch : name)
        if (kNotInNames.contains(ch) || ch.unicode() < 0x20)
            ch = u'_';
    return name + QStringLiteral(".TXT");
}

bool CKvarDoc::OnSaveAsText()
{
    if (!CanSave())
        return false;
    const QString path = ReportUi().AskSaveFile(QStringLiteral("文本文档(*.TXT;*.XLS)|*.TXT;*.XLS||"),
                                                QStringLiteral("TXT"), DefaultTextName());
    if (path.isEmpty())
        return false;
    CReportWait wait;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Gbk::Encode(TextExport())) < 0 || !file.commit()) {
        KvMessageBox(kSaveFailed, MsgIcon::Error);
        return false;
    }
    return true;
}

void CKvarDoc::SetStorageFormat(bool database)
{
    bDatabaseFormat = database;
    SetPathName();
}
