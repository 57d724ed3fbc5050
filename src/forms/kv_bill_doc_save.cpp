// Saving a bill document.
#include "forms/kv_bill_doc.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "forms/form_services.h"

namespace {
const QString kSaveFailed = QStringLiteral("存盘失败！");
const QString kNumberTaken = QStringLiteral("该流水号已存在，不能存盘！");
} // namespace

void CKvBillDoc::RefuseSave(const QString& reason, bool showBox)
{
    if (!reason.isEmpty())
        InfoBox().AddLine(reason);
    InfoBox().AddLine(kSaveFailed);
    if (showBox && !reason.isEmpty())
        KvMessageBox(reason, MsgIcon::Warning);
}

bool CKvBillDoc::StoreBill(bool replaceStored)
{
    CDaoTransaction tr(m_pDatabase, true);
    if (replaceStored)
        DeleteStored();
    if (!InsertSaving())
        return false;
    tr.Commit();
    return true;
}

bool CKvBillDoc::SaveDocument(bool saveAs)
{
    IInfoBox& box = InfoBox();
    // A new bill, or one saved as new, replaces nothing.
    const bool replaceStored = m_bOpen && !saveAs;
    if ((replaceStored || !NewBillIsWritable()) && UpdateReadOnly()) {
        RefuseSave(QStringLiteral("该文档是只读的，不能存盘！"), true);
        return false;
    }
    box.Clear();
    QString problem = CheckHeader();
    // An empty number would name every line of the type without one.
    if (problem.isEmpty() && Fields(Header::Edited).number.isEmpty())
        problem = QStringLiteral("流水号不能为空！");
    if (!problem.isEmpty()) {
        RefuseSave(problem + QStringLiteral("\n\n不能存盘！"), true);
        return false;
    }

    TakeHeaderToSave(saveAs);
    const QString number = Fields(Header::Saving).number;
    if (IsStored(number) && (!replaceStored || number != Fields(Header::Stored).number)) {
        RefuseSave(kNumberTaken, true);
        return false;
    }

    const LineCount lines = CollectLines();
    box.AddLine(lines.faulty == 0 ? QStringLiteral("全部记录行正确！")
                                  : QStringLiteral("一共有 %1 行记录有问题").arg(lines.faulty));
    if (lines.valid == 0) {
        RefuseSave(QStringLiteral("无有效记录！"), false);
        return false;
    }

    try {
        if (!StoreBill(replaceStored)) {
            RefuseSave(kNumberTaken, true);
            return false;
        }
    } catch (const CDaoException& e) {
        RefuseSave(e.message(), true);
        return false;
    }

    OnSaved(saveAs);
    m_bOpen = 1;
    m_bReadOnly = 0;
    box.AddLine(QStringLiteral("有效记录：%1行").arg(lines.valid));
    QStringList& strings = QueryStrings();
    if (strings.isEmpty())
        strings.append(QString());
    strings[0] = number;
    box.AddLine(QStringLiteral("存盘成功！"));
    const LogKind log = SaveLog();
    FormServices::WriteLog(log.module, log.operation, QStringLiteral("操作 ") + number);
    return true;
}
