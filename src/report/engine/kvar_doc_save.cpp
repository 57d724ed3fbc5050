/*
 * Saves the report document to a year-file database or to report files, asks about unsaved changes
 * on closing, and exports the sheet as text. DoFileSave chooses between the known target and a new
 * one, and SaveReport sends the work on to the database, file or row-and-column routes. Each route
 * writes first and calls SetPathName and AfterSave once the write has succeeded, so a failed save
 * leaves the change records in place for another try. savedData is the shared baseline: AfterSave
 * refreshes it, and later saves compare against it to decide what must be written.
 */
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/text/gbk.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_file_lock.h"
#include "report/engine/report_ui_services.h"
#include "report/engine/sub_table_carry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSaveFailed = QStringLiteral("保存文档失败。");

// An empty error gets the general message, so callers may pass on whatever the failed step left
// there.
void ShowFailure(const QString& error)
{
    KvMessageBox(error.isEmpty() ? kSaveFailed : error, MsgIcon::Error);
}

// A missing or closed database counts as no row, which makes DoFileSave treat the report as new.
bool ReportRowExists(CDaoDatabase* db, int nNo)
{
    return db && db->IsOpen()
           && DaoSelectLong(db, QStringLiteral("SELECT COUNT(*) FROM bbInfo WHERE nNo = ?"), {nNo}) > 0;
}

} // namespace

// Width is counted in GBK, not in QChars. A title 30 wide stays whole; one 40 wide keeps at most
// its first 28 and gains three dots.
QString CKvarDoc::CutTitle(const QString& title)
{
    if (Gbk::Width(title) <= 30)
        return title;
    return Gbk::Left(title, 28) + QStringLiteral("...");
}

// Call this after any change of number, name, path or storage format: the title is computed here
// and kept, and the listener hears of it at the end. Report 12 named A with sub-table 3 gives
// "(12)A\3". The two strings go into one arg call, so a percent sign and digit inside the name is
// not taken for a placeholder.
void CKvarDoc::SetPathName()
{
    if (m_store.IsDatabaseFormat()) {
        if (m_store.Number() < 0)
            sPathName = QStringLiteral("新报表");
        else if (bSubTable && !m_store.SubNumber().isEmpty())
            sPathName = QStringLiteral("(%1)%2\\%3").arg(m_store.Number()).arg(data.sNa, m_store.SubNumber());
        else
            sPathName = QStringLiteral("(%1)%2").arg(m_store.Number()).arg(data.sNa);
        sTitleText = CutTitle(sPathName);
    } else if (m_store.FilePath().isEmpty()) {
        sPathName = QStringLiteral("新报表文件");
        sTitleText = CutTitle(sPathName);
    } else {
        sPathName = bSubTable ? m_store.SubFilePath() : m_store.FilePath();
        sTitleText = CutTitle(QFileInfo(sPathName).fileName());
    }
    if (m_titleListener)
        m_titleListener();
}

// An empty result means there is nothing to ask, and SaveModified depends on that. A negative
// number or an empty file path marks a report not stored yet, which gets the short question
// without a name.
QString CKvarDoc::CloseQuestion() const
{
    if (!IsModified())
        return QString();
    const QString changed = QStringLiteral("\n\n    已被改变，存盘吗？");
    const QString sizes = QStringLiteral("\n\n    的行栏数已被改变，存盘吗？");
    if (m_store.IsDatabaseFormat()) {
        if (m_store.Number() < 0)
            return QStringLiteral("新建报表存盘吗？");
        const QString sub = bSubTable ? QStringLiteral("\\") + m_store.SubNumber() : QString();
        return QStringLiteral("当前报表：\n\n  (%1)%2%3").arg(m_store.Number()).arg(data.sNa, sub)
               + (arRowColChanges.isEmpty() ? changed : sizes);
    }
    if (m_store.FilePath().isEmpty())
        return QStringLiteral("新建报表存盘吗？");
    if (!arRowColChanges.isEmpty())
        return QStringLiteral("当前报表：\n\n  ") + m_store.FilePath() + sizes;
    if (bSubTable)
        return QStringLiteral("当前报表：\n\n  ") + m_store.FilePath() + QStringLiteral("\n  ") + m_store.SubFilePath()
               + changed;
    return QStringLiteral("当前报表：\n\n  ") + m_store.FilePath() + changed;
}

// True lets the caller go on and drop the document. After Yes the answer is the save's own result,
// so a failed save or a cancelled dialog returns false just as Cancel does.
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
    // The number is passed on if its row still exists in bbInfo. Otherwise -1 leads to
    // SaveAsNewNumber, so a report deleted meanwhile is stored as a new one instead of being
    // updated in part.
    if (m_store.IsDatabaseFormat())
        return SaveReport(
            QString(), m_store.Number() >= 0 && ReportRowExists(Database(), m_store.Number()) ? m_store.Number() : -1);
    // A missing or write-protected report file leads to the file dialog. A sub-table's document
    // skips this test, since its save may need to write just the sub-table file.
    if (!bSubTable) {
        const QFileInfo file(m_store.FilePath());
        if (m_store.FilePath().isEmpty() || !file.exists() || !file.isWritable())
            return SaveReport(QString(), -1);
    }
    return SaveReport(m_store.FilePath(), -1);
}

// Call this after a successful write and not before: it clears the row and column changes that the
// sub-tables must still take, and makes the present data the baseline. Setting bCompareOnSave lets
// the next database save compare with that baseline.
void CKvarDoc::AfterSave()
{
    ClearChangeCounters();
    nChangeCount.fill(0);
    arRowColChanges.clear();
    savedData = data;
    savedData.vars = data.vars;
    bCompareOnSave = true;
}

// In database format number selects the target, negative meaning a new one. In file format path
// just decides whether to ask for a name; a non-empty one saves to the store's own path.
bool CKvarDoc::SaveReport(const QString& path, int number)
{
    if (!CanSave())
        return false;
    if (m_store.IsDatabaseFormat()) {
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
                                                      QStringLiteral("JVQ"), QFileInfo(m_store.FilePath()).fileName());
        if (chosen.isEmpty())
            return false;
        // A report saved under a new name is saved without its sub-table.
        const QString oldPath = m_store.FilePath(), oldSubPath = m_store.SubFilePath();
        const bool oldSub = bSubTable;
        const int oldState = nEditState;
        // The new path and the cleared sub-table flag must be set before the write, because
        // WriteReportFiles takes both from the document. The old values were kept above so that a
        // failed write can put all four back.
        m_store.SetFilePath(chosen);
        bSubTable = false;
        nEditState = 0;
        QString error;
        bool saved;
        {
            // The inner block ends the wait before a failure message opens. The write is
            // unchecked, as the chosen file need not be the one this document read.
            CReportWait wait;
            saved = WriteReportFiles(true, false, &error);
        }
        if (!saved) {
            m_store.SetFilePath(oldPath);
            m_store.SetSubFilePath(oldSubPath);
            bSubTable = oldSub;
            nEditState = oldState;
            ShowFailure(error);
            return false;
        }
        m_store.SetSubFilePath(QString());
        m_store.SetSubFileMark(std::nullopt);
        SetPathName();
        AfterSave();
        return true;
    }
    CReportWait wait;
    // Inserted or deleted rows and columns must reach the sub-tables too, so they take their own
    // route; a plain save would leave the sub-tables with the old layout.
    if (!arRowColChanges.isEmpty())
        return SaveWithRowColumnChanges();
    return SaveToFiles(true);
}

bool CKvarDoc::SaveToYearFile(int number)
{
    const QString sub = bSubTable ? m_store.SubNumber() : QString();
    // The same baseline and compare flag go to PartsToSave here and to SaveToDatabase below, so
    // the parts checked for outside changes match those being written.
    const CKvarData::StoredParts parts = data.PartsToSave(&savedData, bCompareOnSave, !sub.isEmpty());
    // Another program may share the year file: a part this save writes that
    // it changed since the report was opened or saved here refuses the save,
    // checked under the save's write lock.
    const bool saved = WriteYearFile([&](CDaoDatabase* db, CKvarStore::YearFileWrite* done, QString* error) {
        *done = {number, sub, parts, false};
        // The order matters: when the stored parts have changed, the && stops before
        // SaveToDatabase writes anything.
        return m_store.IsStoredUnchanged(number, sub, parts, db, &done->othersKnown, error)
               && data.SaveToDatabase(&savedData, bCompareOnSave, number, sub, db, error);
    });
    if (!saved)
        return false;
    m_store.SetNumber(number);
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(m_store.Number(), sub);
    return true;
}

// Failures are shown here, so callers just return false and add no message of their own.
bool CKvarDoc::WriteYearFile(const std::function<bool(CDaoDatabase*, CKvarStore::YearFileWrite*, QString*)>& write)
{
    QString error;
    if (m_store.WriteYearFile(write, &error))
        return true;
    ShowFailure(error);
    return false;
}

bool CKvarDoc::SaveAsNewNumber()
{
    CDaoDatabase* db = Database();
    CBbSaveForm form(bSubTable ? CBbSaveForm::NewWithSubTable : CBbSaveForm::SaveMother, m_store.Number(),
                     m_store.SubNumber(), db);
    form.Init();
    // The dialog starts with the document's present names. Cancelling it returns before anything
    // is written or changed.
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
    // number and taken are captured by reference, so after the write they tell what happened
    // inside it. If the dialog proposed 12 and it is gone, taken becomes 12 and number the next
    // free one, say 15, and the user is told of both at the end.
    int taken = 0;
    const bool saved = WriteYearFile([&](CDaoDatabase* db, CKvarStore::YearFileWrite* done, QString* error) {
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
        // A window of a report deleted under this number holds the old one.
        CKvarStore::NoteLayoutChange(number, db);
        // With a sub-table, sheet.srptNo holds the sub-table's value, so the mother's is set by
        // its own statement. An UPDATE changes existing rows only, hence its place after
        // SaveAllToDatabase.
        db->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                    {mother.srptNo, number});
        *done = {number, subNo, CKvarData::kAllParts, true};
        return true;
    });
    if (!saved)
        return false;
    m_store.SetNumber(number);
    m_store.SetSubNumber(subNo);
    data.sNa = sheet.sNa;
    data.sTitle = sheet.sTitle;
    data.srptNo = sheet.srptNo;
    data.vars = sheet.vars;
    SetPathName();
    AfterSave();
    ReportUi().ReportSaved(m_store.Number(), m_store.SubNumber());
    if (taken > 0)
        KvMessageBox(QStringLiteral("报表号%1已被其他报表占用，本表改用报表号%2存盘！").arg(taken).arg(number),
                     MsgIcon::Information);
    return true;
}

// Tells whether the report file would come out the same, leaving child values aside because they
// belong in the sub-table file. Typing values into a sub-table therefore still counts as current,
// while a changed format or mother text does not.
bool CKvarDoc::IsReportFileCurrent() const
{
    const CKvarData& saved = savedData;
    if (!data.IsSameInfo(saved) || !data.IsSamePageSetup(saved) || !data.IsSamePageBreaks(saved)
        || !data.IsSameSizes(saved) || !data.IsSameFormats(saved) || !data.IsSameVars(saved)
        || data.arText.size() != saved.arText.size())
        return false;
    // The text counts were found equal above, so one index is valid in both lists.
    for (qsizetype i = 0; i < data.arText.size(); ++i)
        if (ReportCellText::WithoutChildValue(data.arText.at(i))
            != ReportCellText::WithoutChildValue(saved.arText.at(i)))
            return false;
    return true;
}

// Each cell's text is split between two files: the child value goes to the sub-table file, the
// rest to the report file. With check set, the caller must hold the report's lock, as SaveToFiles
// does. On failure the sub-table file may already be new.
bool CKvarDoc::WriteReportFiles(bool withMother, bool check, QString* error)
{
    // A sub-table's window that left the report as it was writes its own
    // file alone, so that it never writes over what another program saved
    // of the report meanwhile.
    const bool report = withMother && (!bSubTable || !IsReportFileCurrent());
    if (check && !m_store.AreFilesAsKnown(report, bSubTable, error))
        return false;
    // Rows or columns another program inserted into or deleted from the
    // report meanwhile would put the values beside other texts.
    if (check && bSubTable && !report && !m_store.IsReportFileLayout(data.nColNum, data.nRowNum, error))
        return false;
    QByteArray bytes;
    if (bSubTable) {
        if (!data.FileContent(m_store.SubFilePath(), &bytes, error, CKvarData::CellTexts::ChildValue)
            || !CKvarData::WriteBytes(m_store.SubFilePath(), bytes, error))
            return false;
        // The mark is set at once, from the very bytes written, because the file holds them even
        // if the report file fails below.
        m_store.SetSubFileMark(CKvarData::FileMark(bytes));
    }
    // A report file written with other rows or columns than the file had,
    // or over a file not read here, gets a new layout mark first; so does
    // one whose mark could not be read, which would refuse every sub-table
    // save until then.
    const bool newLayout = !check || !arRowColChanges.isEmpty() || data.nRowNum != savedData.nRowNum
                           || data.nColNum != savedData.nColNum || !m_store.ReportFileMark()
                           || m_store.ReportFileMark()->isEmpty() || !m_store.ReportLayoutMark();
    // The steps run in order and the first failure stops the rest, so the report file itself is
    // touched last. An unchecked save skips the note to a pending carry, and always writes a new
    // layout mark.
    if (report) {
        // A checked save holds the report's lock: a carry still pending
        // learns the report file's new bytes before they are written.
        if (!data.FileContent(m_store.FilePath(), &bytes, error, CKvarData::CellTexts::WithoutChildValue)
            || (check && !CSubTableCarry::NoteReportWriting(m_store.FilePath(), bytes, error))
            || (newLayout && !m_store.WriteNewReportLayoutMark(error))
            || !CKvarData::WriteBytes(m_store.FilePath(), bytes, error)) {
            // The sub-table file holds this save's values already: the user
            // is told which file has them and which has not.
            if (bSubTable)
                *error = (error->isEmpty() ? kSaveFailed : *error)
                         + QStringLiteral("\n\n子表文件已存入新的内容：\n    %1\n母表文件仍为原来的内容：\n    %2")
                               .arg(QDir::toNativeSeparators(m_store.SubFilePath()),
                                    QDir::toNativeSeparators(m_store.FilePath()));
            return false;
        }
        m_store.SetReportFileMark(CKvarData::FileMark(bytes));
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
        CReportFileLock lock(m_store.FilePath());
        // If the lock cannot be taken, saved stays false and error gives the reason. The lock is
        // released at the end of this block, before a message box could keep other programs
        // waiting.
        if (lock.Take(&error)) {
            // A record that cannot be written has said so.
            if (!CSubTableCarry::FinishPending(m_store.FilePath()))
                return false;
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

// An empty sheet or a read-only document is refused; the text export applies the same test.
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
            // The mother text wins if it is more than blanks, and is written untrimmed; otherwise
            // the child value fills the place. A row of A and B becomes A, tab, B and a line end,
            // the last row included.
            const QString cell = data.arText.value(data.CellIndex(c, r));
            const QString mother = ReportCellText::GetPlainPart(cell, ReportCellText::MotherText);
            out += mother.trimmed().isEmpty() ? ReportCellText::GetPart(cell, ReportCellText::ChildValue) : mother;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// Backslashes in the sub-number become hyphens before the general replacement would turn them into
// underscores. Name A, sub-number 1\2 and title B give "A(1-2B).TXT".
QString CKvarDoc::DefaultTextName() const
{
    QString name;
    if (data.sNa.isEmpty())
        name = QStringLiteral("××表");
    else if (bSubTable && !m_store.SubNumber().isEmpty())
        name = QStringLiteral("%1(%2%3)").arg(data.sNa, QString(m_store.SubNumber()).replace(u'\\', u'-'), data.sTitle);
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
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an existing file as it was. The document's change records are not touched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Gbk::Encode(TextExport())) < 0 || !file.commit()) {
        KvMessageBox(kSaveFailed, MsgIcon::Error);
        return false;
    }
    return true;
}

// The title is built differently for each format, so it is renewed at once.
void CKvarDoc::SetStorageFormat(bool database)
{
    m_store.SetDatabaseFormat(database);
    SetPathName();
}
