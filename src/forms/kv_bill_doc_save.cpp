// Saving a bill document.
#include "forms/kv_bill_doc.h"

#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

#include <QScopedValueRollback>

namespace {
const QString kSaveFailed = QStringLiteral("存盘失败！");
const QString kCannotSave = QStringLiteral("\n\n不能存盘！");
const QString kReadOnly = QStringLiteral("该文档是只读的，不能存盘！");
const QString kNumberTaken = QStringLiteral("该流水号已存在，不能存盘！");
const QString kChanged = QStringLiteral("该单据已被其他操作修改，请重新打开！");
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

    *lines = CollectLines();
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
    const bool replaceStored = m_bOpen && !saveAs;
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
        CDaoTransaction tr(m_pDatabase, true);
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
        return false;
    }

    OnSaved(saveAs);
    m_bOpen = 1;
    m_bReadOnly = 0;
    m_proposedNumber.clear();
    const QString saved = Fields(Header::Stored).number;
    if (!taken.isEmpty()) {
        ExchangeNoteFields(kToFields);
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
    return true;
}
