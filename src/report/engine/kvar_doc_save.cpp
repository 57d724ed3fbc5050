#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/text/gbk.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_ui_services.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSaveFailed = QStringLiteral("保存文档失败。");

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
            saved = WriteReportFiles(true, &error);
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
    QString error;
    {
        CReportWait wait;
        if (!data.SaveToDatabase(&savedData, bCompareOnSave, number, bSubTable ? sSubNo : QString(), Database(),
                                 &error)) {
            ShowFailure(error);
            return false;
        }
    }
    nNo = number;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(nNo, bSubTable ? sSubNo : QString());
    return true;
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
    QString error;
    try {
        CReportWait wait;
        CDaoTransaction save(db, true);
        if (!form.CheckNumberFree()) // another program may have taken it
            return false;
        if (!sheet.SaveAllToDatabase(mother.nNo, subNo, false, db, &error)) {
            ShowFailure(error);
            return false;
        }
        db->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                    {mother.srptNo, mother.nNo});
        save.Commit();
    } catch (const CDaoException& e) {
        ShowFailure(e.message());
        return false;
    }
    nNo = mother.nNo;
    sSubNo = subNo;
    data.sNa = sheet.sNa;
    data.sTitle = sheet.sTitle;
    data.srptNo = sheet.srptNo;
    data.vars = sheet.vars;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(nNo, sSubNo);
    return true;
}

bool CKvarDoc::WriteReportFiles(bool withMother, QString* error) const
{
    if (bSubTable && !data.WriteFile(sSubFilePath, error, CKvarData::CellTexts::ChildValue))
        return false;
    return !withMother || WriteMotherFile(error);
}

bool CKvarDoc::WriteMotherFile(QString* error) const
{
    return data.WriteFile(sFilePath, error, CKvarData::CellTexts::WithoutChildValue);
}

bool CKvarDoc::SaveToFiles(bool withMother)
{
    if (bReadOnly)
        return true;
    QString error;
    if (!WriteReportFiles(withMother, &error)) {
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
