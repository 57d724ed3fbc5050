// Saving a bill document.
#include "forms/kv_bill_doc.h"

#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

#include "forms/form_frame.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace {
const QString kSaveFailed = QStringLiteral("存盘失败！");
const QString kCannotSave = QStringLiteral("\n\n不能存盘！");
const QString kReadOnly = QStringLiteral("该文档是只读的，不能存盘！");
const QString kNumberTaken = QStringLiteral("该流水号已存在，不能存盘！");
const QString kChanged = QStringLiteral("该单据已被其他操作修改，请重新打开！");
// At most this many faulty rows are named in the message box; the
// information box lists them all.
constexpr int kNamedRowFaults = 10;

// Passes the lines on to the information box and keeps those that report
// a faulty row ("第3行：...").
class CRowFaultRecorder final : public IInfoBox
{
public:
    explicit CRowFaultRecorder(IInfoBox& box) : m_box(box) {}
    void Clear() override
    {
        m_box.Clear();
        m_faults.clear();
    }
    void AddLine(const QString& line) override
    {
        m_box.AddLine(line);
        static const QRegularExpression rowFault(QStringLiteral("^第\\d+行："));
        if (rowFault.match(line).hasMatch())
            m_faults.append(line);
    }
    QStringList Faults() const { return m_faults; }

private:
    IInfoBox& m_box;
    QStringList m_faults;
};

// The first rows of a list of count rows, and how many there are when
// some are not named.
QString NamedRows(int count, const QStringList& rows)
{
    QStringList named = rows.mid(0, kNamedRowFaults);
    if (count > named.size())
        named.append(QStringLiteral("……共%1行").arg(count));
    return named.join(u'\n');
}

// The warning box of a save that stored the bill without its faulty rows
// (as many as faulty, reported as faults) or with rows at 0 (atZero).
QString SavedWithFindingsMessage(int faulty, const QStringList& faults, const QStringList& atZero)
{
    QStringList parts;
    if (faulty > 0)
        parts << QStringLiteral("以下记录行有问题，没有存盘：\n") + NamedRows(faulty, faults)
                     + QStringLiteral("\n\n其余记录行已存盘。有问题的行仍在屏幕上，改正后请再存盘。");
    if (!atZero.isEmpty())
        parts << QStringLiteral("以下记录行按0存盘：\n") + NamedRows(int(atZero.size()), atZero);
    return parts.join(QStringLiteral("\n\n"));
}

// The warning box of a save refused because each of the faulty rows is
// faulty and no other row holds anything.
QString NoValidRowsMessage(int faulty, const QStringList& faults)
{
    return QStringLiteral("无有效记录！存盘失败！\n\n以下记录行有问题：\n") + NamedRows(faulty, faults)
           + QStringLiteral("\n\n有问题的行仍在屏幕上，改正后请再存盘。");
}
} // namespace

void CKvBillDoc::RefuseSave(const QString& reason, bool showBox)
{
    if (!reason.isEmpty())
        InfoBox().AddLine(reason);
    InfoBox().AddLine(kSaveFailed);
    if (showBox && !reason.isEmpty())
        KvMessageBox(reason, MsgIcon::Warning);
}

bool CKvBillDoc::IsRefusedAsReadOnly(bool replaceStored)
{
    return (replaceStored || !NewBillIsWritable()) && UpdateReadOnly();
}

bool CKvBillDoc::IsNumberTaken(const QString& number, bool replaceStored)
{
    return IsStored(number) && (!replaceStored || number != Fields(Header::Stored).number);
}

bool CKvBillDoc::IsProposed(const QString& number) const
{
    return !m_proposedNumber.isEmpty() && number == m_proposedNumber;
}

QString CKvBillDoc::StoreBill(CDaoTransaction& tr, bool replaceStored, QString* taken)
{
    const QString stored = Fields(Header::Stored).number;
    if (replaceStored && IsStored(stored) && StoredMark(stored) != m_storedMark)
        return kChanged;
    // A number of the program's that another bill took gives way to the
    // next free one; any other taken number the checks refused.
    QString& number = Fields(Header::Saving).number;
    if (IsProposed(number) && IsNumberTaken(number, replaceStored)) {
        *taken = number;
        number = FreeNumber(m_proposedFirstFree);
    }
    if (replaceStored)
        DeleteStored();
    if (!InsertSaving())
        return kNumberTaken;
    const QByteArray mark = StoredMark(number);
    tr.Commit();
    m_storedMark = mark;
    return QString();
}

QString CKvBillDoc::CheckBeforeStore(bool saveAs, bool replaceStored, LineCount* lines, bool* showBox)
{
    *showBox = true;
    if (IsRefusedAsReadOnly(replaceStored)) {
        const QString reason = ReadOnlyReason();
        return reason.isEmpty() ? kReadOnly : reason + kCannotSave;
    }
    IInfoBox& box = InfoBox();
    box.Clear();
    QString problem = CheckHeader();
    // An empty number would name every line of the type without one.
    if (problem.isEmpty() && Fields(Header::Edited).number.isEmpty())
        problem = QStringLiteral("流水号不能为空！");
    if (!problem.isEmpty())
        return problem + kCannotSave;

    TakeHeaderToSave(saveAs);
    // A number of the program's that another bill took gives way to the
    // next free one as the bill is stored.
    const QString number = Fields(Header::Saving).number;
    if (!IsProposed(number) && IsNumberTaken(number, replaceStored))
        return kNumberTaken;

    {
        // The faulty rows are named again once the bill is stored without
        // them.
        CRowFaultRecorder recorder(box);
        const QScopedValueRollback<IInfoBox*> recording(m_pInfoBox, &recorder);
        *lines = CollectLines();
        m_rowFaults = recorder.Faults();
    }
    m_rowsAtZero = lines->atZero;
    for (const QString& row : std::as_const(m_rowsAtZero))
        box.AddLine(row);
    box.AddLine(lines->faulty == 0 ? QStringLiteral("全部记录行正确！")
                                   : QStringLiteral("一共有 %1 行记录有问题").arg(lines->faulty));
    if (lines->valid == 0) {
        *showBox = false;
        return QStringLiteral("无有效记录！");
    }
    return QString();
}

bool CKvBillDoc::SaveDocument(bool saveAs)
{
    IInfoBox& box = InfoBox();
    // A new bill, or one saved as new, replaces nothing.
    const bool replaceStored = IsOpened() && !saveAs;
    LineCount lines;
    bool showBox = true;
    QString problem;
    QString taken;
    try {
        // The checks and the store share one immediate transaction: from the
        // first check to the commit no other program can write the file, so
        // nothing the checks found (a month costed, the bill confirmed,
        // booked or saved elsewhere, the number taken) changes before the
        // bill is stored. A refusal is shown only after the rollback, so no
        // lock is held while the user reads it.
        CDaoTransaction tr(Database(), true);
        {
            const QScopedValueRollback<quint64> checking(m_lockedChecks, ++m_saves);
            problem = CheckBeforeStore(saveAs, replaceStored, &lines, &showBox);
        }
        if (problem.isEmpty()) {
            showBox = true;
            problem = StoreBill(tr, replaceStored, &taken);
        }
    } catch (const CDaoException& e) {
        showBox = true;
        problem = e.message();
    }
    if (!problem.isEmpty()) {
        RefuseSave(problem, showBox);
        if (!showBox && lines.valid == 0 && lines.faulty > 0)
            KvMessageBox(NoValidRowsMessage(lines.faulty, m_rowFaults), MsgIcon::Warning);
        return false;
    }

    OnSaved(saveAs);
    SetOpened();
    SetReadOnly(false);
    m_proposedNumber.clear();
    const QString saved = Fields(Header::Stored).number;
    if (!taken.isEmpty()) {
        ExchangeNoteFields(kToFields);
        // The header behind the message shows the number it names.
        for (IFormFrame* f : Frames())
            f->RedrawView();
        const QString moved = QStringLiteral("流水号%1已被其他单据占用，本单改用流水号%2存盘！").arg(taken, saved);
        box.AddLine(moved);
        KvMessageBox(moved, MsgIcon::Information);
    }
    box.AddLine(QStringLiteral("有效记录：%1行").arg(lines.valid));
    QStringList& strings = QueryStrings();
    if (strings.isEmpty())
        strings.append(QString());
    strings[0] = saved;
    box.AddLine(QStringLiteral("存盘成功！"));
    const LogKind log = SaveLog();
    AppServices::WriteLog(log.module, log.operation, QStringLiteral("操作 ") + saved);
    m_rowsLeftOut = lines.faulty;
    if (lines.faulty > 0 || !m_rowsAtZero.isEmpty())
        KvMessageBox(SavedWithFindingsMessage(lines.faulty, m_rowFaults, m_rowsAtZero), MsgIcon::Warning);
    return true;
}

bool CKvBillDoc::DoFileSave()
{
    m_rowsLeftOut = 0;
    if (!CKvDoc::DoFileSave())
        return false;
    if (m_rowsLeftOut == 0)
        return true;
    // Rows on the screen that the file does not hold: closing asks again,
    // and a close that asked for this save keeps the bill open.
    for (IFormFrame* f : Frames())
        f->SetViewModified(true);
    return false;
}
