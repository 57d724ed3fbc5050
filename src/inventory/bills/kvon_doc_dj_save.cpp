// Saving the goods bill document.
#include "inventory/bills/kvon_doc_dj.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/operator.h"
#include "forms/form_services.h"
#include "inventory/bills/bill_session.h"

namespace {
const QString kSaveFailed = QStringLiteral("存盘失败！");
const QString kNumberTaken = QStringLiteral("该流水号已存在，不能存盘！");
} // namespace

void CKvonDocDj::RefuseSave(const QString& reason, bool showBox)
{
    if (!reason.isEmpty())
        InfoBox().AddLine(reason);
    InfoBox().AddLine(kSaveFailed);
    if (showBox && !reason.isEmpty())
        KvMessageBox(reason, MsgIcon::Warning);
}

bool CKvonDocDj::StoreBill(const CGoodsBillHeader& header, const CGoodsBillLineArray& lines, bool replaceStored)
{
    CDaoDatabase* db = m_pDatabase;
    const int type = StoredType();
    const int year = BillSession::DataYear();
    CDaoTransaction tr(db, true);
    if (replaceStored) {
        const CGoodsBillHeader& old = m_StoredHeader;
        CGoodsBillHeader::Delete(type, old.m_sGNo, db);
        CGoodsBillLine::DeleteLines(type, old.m_sGNo, db);
        old.DeleteSettlementLine(year, db);
    }
    if (!header.Insert(db))
        return false;
    CGoodsBillLine::InsertLines(header, lines, db);
    header.CreateSettlementLine(year, db);
    tr.Commit();
    return true;
}

bool CKvonDocDj::SaveDocument(bool saveAs)
{
    IInfoBox& box = InfoBox();
    if (UpdateReadOnly()) {
        RefuseSave(QStringLiteral("该文档是只读的，不能存盘！"), true);
        return false;
    }
    box.Clear();
    const QString problem = CheckHeader();
    if (!problem.isEmpty()) {
        RefuseSave(problem + QStringLiteral("\n\n不能存盘！"), true);
        return false;
    }

    // Save as stores the bill as a new one, made by this operator and not
    // yet confirmed; the document takes that on only when it is stored.
    CGoodsBillHeader header = m_Header;
    const bool replaceStored = m_bOpen && !saveAs;
    if (saveAs) {
        header.m_sOp0 = BillSession::OperatorNo();
        header.m_sOp1.clear();
    }
    const int type = StoredType();
    CGoodsBillHeader existing;
    if (existing.Load(type, header.m_sGNo, m_pDatabase) && (!replaceStored || header.m_sGNo != m_StoredHeader.m_sGNo)) {
        RefuseSave(kNumberTaken, true);
        return false;
    }

    CGoodsBillLineArray lines;
    const int faulty = CheckLines(lines);
    box.AddLine(faulty == 0 ? QStringLiteral("全部记录行正确！") : QStringLiteral("一共有 %1 行记录有问题").arg(faulty));
    if (lines.isEmpty()) {
        RefuseSave(QStringLiteral("无有效记录！"), false);
        return false;
    }

    try {
        if (!StoreBill(header, lines, replaceStored)) {
            RefuseSave(kNumberTaken, true);
            return false;
        }
    } catch (const CDaoException& e) {
        RefuseSave(e.message(), true);
        return false;
    }

    m_Header = header;
    m_StoredHeader = header;
    m_bOpen = 1;
    if (saveAs) {
        m_sBillerText = COperator::DisplayName(BillSession::OperatorName(), header.m_sOp0);
        m_sKeeperText.clear();
    }
    box.AddLine(QStringLiteral("有效记录：%1行").arg(lines.size()));
    QStringList& strings = QueryStrings();
    if (strings.isEmpty())
        strings.append(QString());
    strings[0] = header.m_sGNo;
    box.AddLine(QStringLiteral("存盘成功！"));
    FormServices::WriteLog(GoodsBill::kModuleId, GoodsBill::LogOperation(m_nKind),
                           QStringLiteral("操作 ") + header.m_sGNo);
    return true;
}
